/*
 * Takes paths apart, joins, checks and compares them, for narrow and wide text alike. Most text
 * rules are templates over Units, a borrowed view of a String's characters; thin public wrappers
 * choose the view, and the W suffix marks the wide one. Functions that ask Windows work on wide
 * text: their narrow forms convert with WidePath and bring a resulting path back through
 * NarrowPath.
 */
#include "core/Paths.h"

#include "core/CharClass.h"
#include "core/Win32.h"

namespace {

// The code units of a String seen as narrow or as wide text, so that every
// path rule is written once for both forms.
template <class C>
struct Units {
    // Points into the String it was made from, so a view is dead once that String changes or goes
    // away. The length counts code units.
    const C* p;
    int n;
    C operator[](int i) const { return p[i]; }
};

Units<char> NarrowUnits(const String& s)
{
    return {s.Data(), s.Length()};
}
Units<wchar_t> WideUnits(const String& s)
{
    return {s.DataW(), s.LengthW()};
}

String Make(const char* p, int n)
{
    String s;
    s.Assign(p, n);
    return s;
}

String Make(const wchar_t* p, int n)
{
    String s;
    s.AssignW(p, n);
    return s;
}

void AppendUnits(String& s, const char* p, int n)
{
    s.Append(p, n);
}
void AppendUnits(String& s, const wchar_t* p, int n)
{
    s.AppendW(p, n);
}
void AppendUnit(String& s, char c)
{
    s.AppendChar(c);
}
void AppendUnit(String& s, wchar_t c)
{
    s.AppendCharW(c);
}
void AppendNumber(String& s, Units<char>, int n)
{
    s.AppendFormat("(%d)", n);
}
void AppendNumber(String& s, Units<wchar_t>, int n)
{
    s.AppendFormatW(L"(%d)", n);
}

// Narrow names may carry the UTF-8 marker; it never belongs to the path.
template <class C>
int MarkerLength(Units<C> s)
{
    // The bar cannot occur in a Windows file name, so a leading one is not mistaken for path text.
    return s.n > 0 && s[0] == '|' ? 1 : 0;
}

// A drive letter counts only with its backslash: C:\a is absolute, while C:a depends on the
// drive's current directory. Two leading backslashes, as in \\server, count as well.
template <class C>
bool IsAbsolute(Units<C> s)
{
    int i = MarkerLength(s);
    if (s.n - i >= 3 && IsAsciiLetter(s[i]) && s[i + 1] == ':' && s[i + 2] == '\\')
        return true;
    return s.n - i >= 2 && s[i] == '\\' && s[i + 1] == '\\';
}

// Looks only at the text before the first semicolon outside quotes: C:\a\b;D:\c is cut at 6 and
// gives 4. Without a backslash the first colon counts, so C:a gives 1; -1 means no separator.
template <class C>
int LastSeparatorOf(Units<C> s)
{
    int end = s.n;
    bool quoted = false;
    for (int i = 0; i < s.n; ++i) {
        if (s[i] == '"') {
            quoted = !quoted;
        } else if (s[i] == ';' && !quoted) {
            end = i;
            break;
        }
    }
    for (int i = end - 1; i >= 0; --i)
        if (s[i] == '\\')
            return i;
    for (int i = 0; i < end; ++i)
        if (s[i] == ':')
            return i;
    return -1;
}

template <class C>
String DirectoryPartOf(Units<C> s)
{
    int separator = LastSeparatorOf(s);
    if (separator < 0)
        return String();
    int drive = MarkerLength(s);
    // The root keeps its backslash, because C: alone means the drive's current directory: C:\a
    // gives C:\, but C:\a\b gives C:\a. A marker shifts these positions by one.
    bool belongsToDrive = (separator == drive + 1 && s[separator] == ':') ||
                          (separator == drive + 2 && s[separator] == '\\' && s[drive + 1] == ':');
    return Make(s.p, belongsToDrive ? separator + 1 : separator);
}

template <class C>
int LastBackslash(Units<C> s)
{
    for (int i = s.n - 1; i >= 0; --i)
        if (s[i] == '\\')
            return i;
    return -1;
}

template <class C>
String FileNamePartOf(Units<C> s)
{
    int cut = LastBackslash(s);
    if (cut < 0) {
        for (int i = 0; i < s.n; ++i) {
            if (s[i] == ':') {
                cut = i;
                break;
            }
        }
    }
    // Without a separator cut is still -1, so the copy starts at 0 and takes the full length.
    return Make(s.p + cut + 1, s.n - cut - 1);
}

// Stops at the last backslash, so the dot in C:\v1.2\app is no extension and the result is -1.
template <class C>
int ExtensionPosOf(Units<C> s)
{
    int backslash = LastBackslash(s);
    for (int i = s.n - 1; i > backslash; --i)
        if (s[i] == '.')
            return i;
    return -1;
}

template <class C>
void SplitExtensionOf(Units<C> s, String& base, String& ext)
{
    int dot = ExtensionPosOf(s);
    if (dot < 0) {
        base = Make(s.p, s.n);
        ext.Free();
        return;
    }
    // The view points into base when a caller passes the path itself as base, so the extension is
    // copied before base is overwritten.
    String extension = Make(s.p + dot + 1, s.n - dot - 1);
    base = Make(s.p, dot);
    ext.Take(extension);
}

template <class C>
String CombineOf(Units<C> dir, Units<C> name)
{
    if (name.n == 0)
        return Make(dir.p, dir.n);
    if (dir.n == 0)
        return Make(name.p, name.n);
    int dirEnd = dir.n;
    while (dirEnd > 0 && dir[dirEnd - 1] == '\\')
        --dirEnd;
    int nameStart = 0;
    while (nameStart < name.n && name[nameStart] == '\\')
        ++nameStart;
    String joined = Make(dir.p, dirEnd);
    AppendUnit(joined, C('\\'));
    AppendUnits(joined, name.p + nameStart, name.n - nameStart);
    return joined;
}

// Inserts the number before the extension: a.txt with 2 gives a(2).txt. With
// NumberReplaceExisting, a(12).txt and 3 give a(3).txt: baseEnd is 5 and cut moves back to 1.
// Empty brackets hold no digit and are kept.
template <class C>
String NumberedNameOf(Units<C> s, int number, int flags)
{
    int dot = ExtensionPosOf(s);
    int baseEnd = dot < 0 ? s.n : dot;
    int cut = baseEnd;
    if ((flags & NumberReplaceExisting) && cut > 0 && s[cut - 1] == ')') {
        int i = cut - 2;
        while (i >= 0 && IsDigit(s[i]))
            --i;
        if (i >= 0 && i < cut - 2 && s[i] == '(')
            cut = i;
    }
    String numbered = Make(s.p, cut);
    AppendNumber(numbered, s, number);
    AppendUnits(numbered, s.p + baseEnd, s.n - baseEnd);
    return numbered;
}

bool IsForbiddenInPath(wchar_t c, int flags)
{
    const wchar_t* forbidden = L"/\"<>|*?;:";
    if (flags & PathAllowWildcards)
        forbidden = L"/\"<>|;:";
    else if (flags & PathAllowStar)
        forbidden = L"/\"<>|?;:";
    for (; *forbidden != 0; ++forbidden)
        if (*forbidden == c)
            return true;
    return false;
}

// Calls one of the system's Get...PathNameW functions with a buffer of the
// size it asks for.
bool SystemPathForm(DWORD(WINAPI* convert)(const wchar_t*, wchar_t*, DWORD), const String& wide, String& out)
{
    // The first call returns the size with the terminating null, the second the length without it:
    // 5, then 4 for C:\a. A second result that does not fit counts as failure, and out then holds
    // no usable text.
    DWORD units = convert(wide.DataW(), nullptr, 0);
    if (units == 0)
        return false;
    out.SetLengthW(static_cast<int>(units));
    units = convert(wide.DataW(), out.PtrAtW(0), units);
    if (units == 0 || static_cast<int>(units) >= out.LengthW())
        return false;
    out.SetLengthW(static_cast<int>(units));
    return true;
}

String LongOrSame(const String& wide)
{
    String converted;
    return SystemPathForm(GetLongPathNameW, wide, converted) ? converted : wide;
}

String ShortOrSame(const String& wide)
{
    String converted;
    return SystemPathForm(GetShortPathNameW, wide, converted) ? converted : wide;
}

bool FileIdentity(const String& wide, BY_HANDLE_FILE_INFORMATION& info)
{
    // Access 0 is enough to query the file, and full sharing avoids conflicts with other open
    // handles. FILE_FLAG_BACKUP_SEMANTICS is needed to open a directory.
    HANDLE handle = CreateFileW(wide.DataW(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool ok = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return ok;
}

}  // namespace

String WidePath(const String& narrow)
{
    String wide;
    String::FromMarkedNarrow(narrow.Data(), wide, -1, narrow.Length());
    return wide;
}

String NarrowPath(const String& wide)
{
    String narrow;
    String::ToMarkedNarrow(wide.DataW(), narrow, CP_ACP, wide.LengthW());
    return narrow;
}

bool IsValidPath(const String& path, int flags)
{
    return IsValidPathW(WidePath(path), flags);
}

// Checks the text alone, without asking the disk. One pair of outer quotes is left out first;
// empty text, or just two quotes, is invalid.
bool IsValidPathW(const String& path, int flags)
{
    String text = path;
    if (flags & PathTrimBlanks)
        text.TrimW();
    Units<wchar_t> s = WideUnits(text);
    int start = 0;
    int end = s.n;
    if (end >= 2 && s[0] == '"' && s[end - 1] == '"') {
        ++start;
        --end;
    }
    if (start >= end)
        return false;
    int driveColon = -1;
    if (end - start >= 2 && s[start + 1] == ':') {
        if (!IsAsciiLetter(s[start]))
            return false;
        driveColon = start + 1;
    }
    for (int i = start; i < end; ++i) {
        // The drive colon is the one colon let through; IsForbiddenInPath refuses any other.
        if (i != driveColon && IsForbiddenInPath(s[i], flags))
            return false;
        // A doubled backslash is accepted only at the very start, for \\server\share; C:\\a fails
        // at index 3.
        if (s[i] == '\\' && i - 1 > start && s[i - 1] == '\\')
            return false;
    }
    return true;
}

bool IsAbsolutePath(const String& path)
{
    return IsAbsolute(NarrowUnits(path));
}
bool IsAbsolutePathW(const String& path)
{
    return IsAbsolute(WideUnits(path));
}

int LastSeparator(const String& path)
{
    return LastSeparatorOf(NarrowUnits(path));
}
int LastSeparatorW(const String& path)
{
    return LastSeparatorOf(WideUnits(path));
}

String DirectoryPart(const String& path)
{
    return DirectoryPartOf(NarrowUnits(path));
}
String DirectoryPartW(const String& path)
{
    return DirectoryPartOf(WideUnits(path));
}

String FileNamePart(const String& path)
{
    return FileNamePartOf(NarrowUnits(path));
}
String FileNamePartW(const String& path)
{
    return FileNamePartOf(WideUnits(path));
}

int ExtensionPos(const String& path)
{
    return ExtensionPosOf(NarrowUnits(path));
}
int ExtensionPosW(const String& path)
{
    return ExtensionPosOf(WideUnits(path));
}

void SplitExtension(const String& path, String& base, String& ext)
{
    SplitExtensionOf(NarrowUnits(path), base, ext);
}

void SplitExtensionW(const String& path, String& base, String& ext)
{
    SplitExtensionOf(WideUnits(path), base, ext);
}

String Combine(const String& dir, const String& name)
{
    return CombineOf(NarrowUnits(dir), NarrowUnits(name));
}

String CombineW(const String& dir, const String& name)
{
    return CombineOf(WideUnits(dir), WideUnits(name));
}

// An empty path stays empty, as a lone backslash would mean the root of the current drive.
void EnsureTrailingSeparator(String& path)
{
    if (!path.IsEmpty())
        path.EnsureSuffixChar('\\');
}

void EnsureTrailingSeparatorW(String& path)
{
    if (!path.IsEmpty())
        path.EnsureSuffixCharW(L'\\');
}

void StripTrailingSeparator(String& path)
{
    path.StripSuffixChar('\\');
}
void StripTrailingSeparatorW(String& path)
{
    path.StripSuffixCharW(L'\\');
}

String NumberedName(const String& path, int n, int flags)
{
    return NumberedNameOf(NarrowUnits(path), n, flags);
}

String NumberedNameW(const String& path, int n, int flags)
{
    return NumberedNameOf(WideUnits(path), n, flags);
}

String LongPathNameW(const String& path)
{
    return LongOrSame(path);
}

String FullPathNameW(const String& path)
{
    String full;
    if (path.IsEmpty())
        return full;
    // The parameters come in another order than SystemPathForm expects, hence the same two-call
    // pattern again. The path need not exist; a relative one is resolved against the current
    // directory.
    DWORD units = GetFullPathNameW(path.DataW(), 0, nullptr, nullptr);
    if (units == 0)
        return path;
    full.SetLengthW(static_cast<int>(units));
    units = GetFullPathNameW(path.DataW(), units, full.PtrAtW(0), nullptr);
    if (units == 0 || static_cast<int>(units) >= full.LengthW())
        return path;
    full.SetLengthW(static_cast<int>(units));
    return full;
}
String ShortPathNameW(const String& path)
{
    return ShortOrSame(path);
}

String LongPathName(const String& path)
{
    String converted;
    // On failure the original String is returned, which spares it the trip through wide text and
    // back.
    return SystemPathForm(GetLongPathNameW, WidePath(path), converted) ? NarrowPath(converted) : path;
}

String ShortPathName(const String& path)
{
    String converted;
    return SystemPathForm(GetShortPathNameW, WidePath(path), converted) ? NarrowPath(converted) : path;
}

bool SamePath(const String& a, const String& b)
{
    return SamePathW(WidePath(a), WidePath(b));
}

// Compares text only, so C:\a and C:\b\..\a differ here; SameFileW asks the disk.
bool SamePathW(const String& a, const String& b)
{
    return a.EqualsNoCaseW(b.DataW(), b.LengthW());
}

bool SameFile(const String& a, const String& b)
{
    return SameFileW(WidePath(a), WidePath(b));
}

// Two names are the same file when volume and file index agree, so hard links match. If either
// cannot be opened the answer is false, even for equal names.
bool SameFileW(const String& a, const String& b)
{
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    return FileIdentity(a, first) && FileIdentity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

String CurrentDirectory()
{
    return NarrowPath(CurrentDirectoryW());
}

// Size and length follow the same convention as in SystemPathForm. A failed call gives an empty
// String, since a result of 0 sets the length to 0.
String CurrentDirectoryW()
{
    String directory;
    DWORD units = GetCurrentDirectoryW(0, nullptr);
    if (units == 0)
        return directory;
    directory.SetLengthW(static_cast<int>(units));
    units = GetCurrentDirectoryW(units, directory.PtrAtW(0));
    directory.SetLengthW(static_cast<int>(units));
    return directory;
}

bool SetCurrentDirectory(const String& path)
{
    return SetCurrentDirectoryW(WidePath(path));
}

bool SetCurrentDirectoryW(const String& path)
{
    // The wchar_t pointer selects the system's function rather than this one. The setting is
    // process-wide, so it changes how relative paths resolve everywhere.
    return ::SetCurrentDirectoryW(path.DataW()) != 0;
}
