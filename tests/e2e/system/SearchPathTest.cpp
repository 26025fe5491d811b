// The search path entry of a crafted installer and its removal by the
// uninstaller, in the prefix of the system-state tests.
#include "tests/e2e/system/SystemState.h"

#include <gtest/gtest.h>

namespace {

// Writes a search path, installs with the flag that adds the product's folder, uninstalls, and
// compares the stored value after each step with the row's texts. The rows hold "<dir>" because
// the real folder is known only once the fixture is set up; WithFolder puts it in at run time. The
// fixture restores the machine's own path afterwards, so a test may overwrite it.
struct PathCase {
    const char* name;
    std::wstring before;  // "<dir>" stands for the installation folder
    std::wstring installed;
    std::wstring uninstalled;
};

// SystemState is already a test class, so the parameter comes in through the interface alone;
// TestWithParam would bring a second Test base.
class SearchPathEntry : public SystemState, public ::testing::WithParamInterface<PathCase> {};

std::wstring WithFolder(std::wstring text, const std::wstring& folder)
{
    // The search goes on behind the inserted folder, so the inserted text is never searched
    // itself. The 5 below is the length of "<dir>".
    for (size_t at = text.find(L"<dir>"); at != std::wstring::npos;
         at = text.find(L"<dir>", at + folder.size()))
        text.replace(at, 5, folder);
    return text;
}

TEST_P(SearchPathEntry, IsAddedAndTakenOutAgainByteForByte)
{
    const std::wstring before = WithFolder(GetParam().before, app_);
    WritePath(before);
    // Read back after the write, so type and bytes are compared with what the registry really
    // held.
    const StoredValue original = StoredPath();
    contents_.script.productFlags |= format::product_flag::AddToSearchPath;
    Install();
    const StoredValue installed = StoredPath();
    EXPECT_EQ(installed.type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(installed.Text(), WithFolder(GetParam().installed, app_));
    Uninstall();
    const StoredValue after = StoredPath();
    EXPECT_EQ(after.type, original.type);
    EXPECT_EQ(after.Text(), WithFolder(GetParam().uninstalled, app_));
    // Rows whose folder was there beforehand lose it and cannot match the original bytes; the
    // others must, down to the terminator.
    if (GetParam().uninstalled == GetParam().before)
        EXPECT_EQ(after.bytes, original.bytes);
}

// Gives exactly 5000 characters: folders are added until the text is long enough, then it is cut.
// The cut may fall behind a semicolon, which would turn this into the trailing-semicolon case, so
// such a last character is replaced.
std::wstring LongPath()
{
    std::wstring path = L"%SystemRoot%\\system32";
    for (int i = 0; path.size() < 5000; ++i)
        path += L";C:\\Tools\\Folder " + std::to_wstring(i);
    path.resize(5000);
    if (path.back() == L';' || path.back() == L' ')
        path.back() = L'x';
    return path;
}

// A semicolon at the end stays at the end: "C:\Windows;" becomes "C:\Windows;<dir>;", and taking
// out "<dir>;" gives the first text back.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchPathEntry,
    ::testing::Values(PathCase{"FiveThousandCharacters", LongPath(), LongPath() + L";<dir>", LongPath()},
                      PathCase{"TrailingSemicolon", L"C:\\Windows;", L"C:\\Windows;<dir>;", L"C:\\Windows;"},
                      // already there: kept, and taken out by the uninstaller
                      PathCase{"AlreadyAtTheEnd", L"C:\\Other;<dir>", L"C:\\Other;<dir>", L"C:\\Other"},
                      PathCase{"AlreadyInside", L"<dir>;C:\\Windows", L"<dir>;C:\\Windows", L"C:\\Windows"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemState, WithoutTheFlagThePathStays)
{
    WritePath(L"C:\\Windows");
    Install();
    EXPECT_EQ(StoredPath().Text(), L"C:\\Windows");
}

}  // namespace
