// The program files and common files folders by selector.
#include "core/OsVersion.h"
#include "session/SpecialFolders.h"
#include "session/Variables.h"

#include <shlobj.h>

namespace {

constexpr GUID kProgramFilesX64 = {
    0x6D809377, 0x6AF0, 0x444B, {0x89, 0x57, 0xA3, 0x77, 0x3F, 0x02, 0x20, 0x0E}};
constexpr GUID kProgramFiles = {0x905E63B6, 0xC1BF, 0x494E, {0xB2, 0x9C, 0x65, 0xB7, 0x32, 0xD3, 0xD2, 0x1A}};
constexpr GUID kCommonFilesX64 = {
    0x6365D5A7, 0x0F0D, 0x45E5, {0x87, 0xF6, 0x0D, 0xA5, 0x6B, 0x6A, 0x4F, 0x7D}};
constexpr GUID kCommonFiles = {0xF7F1ED05, 0x9F6D, 0x47A2, {0xAA, 0xAE, 0x29, 0xD3, 0x17, 0xC6, 0xF0, 0x66}};

// On 64-bit Windows 4 becomes 2 and 1 becomes 3 (the system's own folder,
// which a 32-bit program sees as the 32-bit one); on 32-bit Windows every
// selector is 3.
int NormalisedSelector(int selector)
{
    if (!Is64BitWindows())
        return 3;
    if (selector == 4)
        return 2;
    if (selector == 1)
        return 3;
    // Other selectors pass through unchanged. The callers only test for 2, so on 64-bit Windows 2
    // and 4 lead to the 64-bit folder and any other value to the program's own.
    return selector;
}

// Turns "C:\Program Files (x86)" into "C:\Program Files", whatever the case of the suffix.
String WithoutX86(String folder)
{
    folder.ReplaceAllW(L" (x86)", L"", nullptr, FindNoCase);
    return folder;
}

String FixedProgramFiles()
{
    return String(L"c:\\Program Files");
}
// Selector 3 never normalises to 2, so this reaches the branch that ends in the fixed path and
// cannot come back here.
String CommonFilesUnderProgramFiles()
{
    return JoinFolder(ProgramFilesFolder(3), L"Common Files");
}
// Selector 1 becomes 3, which keeps the 64-bit branch that passes this function from calling
// itself again.
String ProgramFiles32WithoutX86()
{
    return WithoutX86(ProgramFilesFolder(1));
}
String CommonFiles32WithoutX86()
{
    return WithoutX86(CommonFilesFolder(1));
}

}  // namespace

String ProgramFilesFolder(int selector)
{
    // No CSIDL lets a 32-bit program ask for the 64-bit folder, hence the -1; Windows sets
    // ProgramW6432 to that folder for 32-bit programs too.
    if (NormalisedSelector(selector) == 2)
        return ResolveFolder(
            {-1, &kProgramFilesX64, nullptr, nullptr, nullptr, L"ProgramW6432", ProgramFiles32WithoutX86});
    return ResolveFolder({CSIDL_PROGRAM_FILES, &kProgramFiles, nullptr, nullptr, L"ProgramFilesDir", nullptr,
                          FixedProgramFiles});
}

String CommonFilesFolder(int selector)
{
    if (NormalisedSelector(selector) == 2)
        return ResolveFolder({-1, &kCommonFilesX64, nullptr, nullptr, nullptr, L"CommonProgramW6432",
                              CommonFiles32WithoutX86});
    return ResolveFolder({CSIDL_PROGRAM_FILES_COMMON, &kCommonFiles, nullptr, nullptr, L"CommonFilesDir",
                          nullptr, CommonFilesUnderProgramFiles});
}
