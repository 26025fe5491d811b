// Paths: validation, splitting and joining, and the system's views of a name.
//
// Every operation has a narrow form (ANSI code page, or UTF-8 after a leading
// '|') and a wide twin (suffix W) that takes and returns UTF-16 text. Paths
// use '\' as separator; drive paths (X:\...) and UNC paths (\\server\share\...)
// are both supported.
#pragma once

#include "core/String.h"

// The wide form of a narrow name under the marker convention.
String WidePath(const String& narrow);
// The narrow form of a wide name: ANSI when the code page holds it, otherwise
// '|' and UTF-8.
String NarrowPath(const String& wide);

// IsValidPath flags.
constexpr int PathAllowStar = 0x1;       // '*' is allowed
constexpr int PathAllowWildcards = 0x2;  // '*' and '?' are allowed
constexpr int PathTrimBlanks = 0x4;      // trim blanks before testing

bool IsValidPath(const String& path, int flags = 0);
bool IsValidPathW(const String& path, int flags = 0);

// X:\... (X a letter) and \\...; a leading '|' is ignored.
bool IsAbsolutePath(const String& path);
bool IsAbsolutePathW(const String& path);

// The last '\' before the first ';' outside double quotes; without one, the
// first ':' before it; -1 otherwise.
int LastSeparator(const String& path);
int LastSeparatorW(const String& path);

// The text before the last '\' (or the first ':'), keeping it for "X:" and
// "X:\"; a ';' belongs to the names, as in FileNamePart.
String DirectoryPart(const String& path);
String DirectoryPartW(const String& path);

// The text after the last '\' (or the first ':'); the whole path otherwise.
String FileNamePart(const String& path);
String FileNamePartW(const String& path);

// The position of the last '.' after the last '\', or -1.
int ExtensionPos(const String& path);
int ExtensionPosW(const String& path);
// base: the path without the extension and its dot; ext: without the dot.
void SplitExtension(const String& path, String& base, String& ext);
void SplitExtensionW(const String& path, String& base, String& ext);

// dir and name joined by exactly one '\'; either alone when the other is empty.
String Combine(const String& dir, const String& name);
String CombineW(const String& dir, const String& name);

void EnsureTrailingSeparator(String& path);
void EnsureTrailingSeparatorW(String& path);
void StripTrailingSeparator(String& path);
void StripTrailingSeparatorW(String& path);

// NumberedName flag: replace a trailing "(n)" of the base name.
constexpr int NumberReplaceExisting = 0x1;

// "(n)" appended to the base name, before the extension.
String NumberedName(const String& path, int n, int flags = 0);
String NumberedNameW(const String& path, int n, int flags = 0);

// The system's long / short (8.3) form; the input when the system fails.
String LongPathName(const String& path);
String LongPathNameW(const String& path);
String ShortPathName(const String& path);
String ShortPathNameW(const String& path);

// The system's full form (relative parts resolved); the input when it fails.
String FullPathNameW(const String& path);

// The two names compared without case.
bool SamePath(const String& a, const String& b);
bool SamePathW(const String& a, const String& b);
// Whether both names denote one file (same volume and file index).
bool SameFile(const String& a, const String& b);
bool SameFileW(const String& a, const String& b);

String CurrentDirectory();
String CurrentDirectoryW();
bool SetCurrentDirectory(const String& path);
bool SetCurrentDirectoryW(const String& path);
