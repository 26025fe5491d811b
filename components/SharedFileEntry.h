// One entry of the shared-file list and of the SharedFiles value: a narrow
// path followed by its marker character, " " for a file that is never
// removed, "^" for a COM server, 0xA9 for a type library, none for a plain
// shared file.
#pragma once

#include "core/String.h"

constexpr char kSharedPermanentMarker = ' ';
constexpr char kSharedComServerMarker = '^';
constexpr char kSharedTypeLibraryMarker = '\xA9';

struct SharedFileEntry {
    String path;  // wide, without the marker
    bool permanent = false;
    bool comServer = false;
    bool typeLibrary = false;
};

// path: wide; marker: one of the markers, or 0 for none. A path that ends
// in a character outside ASCII takes its UTF-8 form, so that the last byte
// of an ANSI or double-byte character never passes for a marker.
String SharedFileEntryText(const String& path, char marker);

// Strips one trailing "^", then one trailing space, then one trailing 0xA9.
// In a UTF-8 text a 0xA9 that completes the last character is the path's.
SharedFileEntry ParseSharedFileEntry(String text);
