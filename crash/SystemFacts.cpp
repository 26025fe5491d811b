/*
 * Writes the system section of the crash report as lines of text appended to the caller's sink.
 * AppendSystemFacts sets the order of the lines and takes its values from the process, the
 * registry and the locale functions. A fact that cannot be read does not stop the others: its
 * value stays empty, or its whole line is left out, as with the process times and Office.
 */
#include "crash/SystemFacts.h"

#include "core/Allocator.h"
#include "core/Durations.h"
#include "core/OsDescription.h"
#include "core/RegistryKey.h"

namespace {

// A FILETIME counts in steps of 100 nanoseconds, which makes 10000 ticks a millisecond.
constexpr std::int64_t kTicksPerMillisecond = 10000;
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr int kLanguageNameBuffer = 1024;

struct OfficeRelease {
    int major;
    const char* name;
};

// The major numbers have a gap at 13, so a row is found by searching for its number and not by its
// position.
const OfficeRelease kOfficeReleases[] = {
    {7, "97"},    {8, "98"},    {9, "2000"},  {10, "XP"},   {11, "2003"},
    {12, "2007"}, {14, "2010"}, {15, "2013"}, {16, "2016"},
};

const char* OfficeReleaseName(int major)
{
    for (const OfficeRelease& release : kOfficeReleases) {
        if (release.major == major)
            return release.name;
    }
    return "";
}

std::int64_t Ticks(const FILETIME& time)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(time.dwHighDateTime) << 32 |
                                     time.dwLowDateTime);
}

void AppendProcessTimes(String& sink)
{
    FILETIME creation, exit, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user))
        return;
    GetSystemTimeAsFileTime(&now);
    sink.Append("Process/kernel/user time: ");
    // The first figure is the time since the process started, the other two are processor time.
    // The divisions drop the remainder: 125000000 ticks since creation are reported as 12 seconds.
    sink.Append(FormatDurationSeconds((Ticks(now) - Ticks(creation)) / kTicksPerSecond));
    sink.Append(" / ");
    sink.Append(FormatDurationMilliseconds(Ticks(kernel) / kTicksPerMillisecond));
    sink.Append(" / ");
    sink.Append(FormatDurationMilliseconds(Ticks(user) / kTicksPerMillisecond));
    sink.Append("\r\n", 2);
}

// A string value in the ANSI code page; empty when absent.
String RegistryText(HKEY root, const wchar_t* path, const wchar_t* name)
{
    RegistryKey key;
    String text;
    if (key.Open(root, path, RegistryOpenOnly, KEY_READ) == RegistryFailed)
        return text;
    const String wide = key.ReadStringW(name);
    String::WideToMulti(wide.DataW(), wide.LengthW(), text);
    return text;
}

String LanguageName()
{
    char name[kLanguageNameBuffer] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLANGUAGE, name, kLanguageNameBuffer) == 0)
        return String();
    return String(name);
}

}  // namespace

String OfficeLine(const String& currentVersion)
{
    String line;
    if (currentVersion.IsEmpty())
        return line;
    // The part after the last dot is the major version: "Word.Application.9" gives "9" and the
    // line "Office: 9 (2000)". A number without a row in the table leaves the parentheses empty.
    const String major = currentVersion.Mid(currentVersion.FindLastChar('.') + 1);
    line.Format("Office: %s (%s)\r\n", major.Data(), OfficeReleaseName(major.ToInt()));
    return line;
}

void AppendSystemFacts(String& sink)
{
    AppendProcessTimes(sink);
    sink.Append("OS: ");
    sink.Append(OsDescription());
    sink.Append("\r\nIE: ");
    sink.Append(RegistryText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Internet Explorer", L"Version"));
    sink.Append("\r\n", 2);
    sink.Append(OfficeLine(RegistryText(HKEY_CLASSES_ROOT, L"Word.Application\\CurVer", L"")));
    sink.Append("Language: ");
    sink.Append(LanguageName());
    sink.AppendFormat("\r\nLocale: 0x%X  Codepage: %u\r\n", static_cast<unsigned>(GetUserDefaultLCID()),
                      static_cast<unsigned>(GetACP()));
    if (HadOutOfMemory())
        sink.Append("A previous out-of-memory condition occurred.\r\n");
}
