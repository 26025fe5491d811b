/*
 * Gives a test its own product and runs it as a real installer. SetUp names the product, its
 * folder and its registry keys after the test and fills contents_ and options_; the test changes
 * these, and Run crafts setup.exe from their state at that moment and starts it. BuildProject
 * makes setup.exe through the builder and a project file instead, without using contents_.
 * ExpectInstalledIn compares the disk with contents_, so the files listed there must not change
 * between the run and the check. TearDown removes the folder and the keys again.
 */
#include "tests/e2e/ProductInstallation.h"

#include "tests/support/CraftedInstaller.h"

#include "format/Codes.h"

#include <filesystem>

const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const wchar_t kTestKeyRoot[] = L"Software\\Palisade Tests\\";

namespace {

// The bytes follow from index and seed modulo 256: with seed 2, index 20 gives 262, stored as 6.
// At 3000 bytes the second file spans many of the 64-byte blocks.
format::FileRecord File(const char* name, size_t size, uint8_t seed)
{
    format::FileRecord file;
    file.name = name;
    file.dateTime = {2024, 3, 9, 10, 30, 0};
    for (size_t i = 0; i < size; ++i)
        file.content.push_back(static_cast<uint8_t>(i * 13 + seed));
    return file;
}

}  // namespace

void WriteRegistryText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& data)
{
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    // REG_SZ data counts the terminating null, hence size + 1, and the length is given in bytes.
    RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Utf8(const std::wstring& text)
{
    // The first call measures and the second writes. The length is passed, so no terminator is
    // counted, and an empty text gives a size of 0 and an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}

std::string Ansi(const std::wstring& text)
{
    // Two bytes per character suit the double-byte code pages, and the extra one keeps the size
    // above 0, which would ask for a measurement instead of a conversion.
    std::string narrow(text.size() * 2 + 1, '\0');
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(),
                                      static_cast<int>(narrow.size()), "?", nullptr);
    narrow.resize(static_cast<size_t>(n > 0 ? n : 0));
    return narrow;
}

std::string ReadText(const std::wstring& path)
{
    const format::Bytes bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

bool AppearsWithin(const std::wstring& path, DWORD ms)
{
    // With ms at 250 the file is looked for at about 0, 100 and 200 ms and a last time at 300;
    // with 0 it is looked for once.
    for (DWORD waited = 0; waited < ms; waited += 100) {
        if (Exists(path))
            return true;
        Sleep(100);
    }
    return Exists(path);
}

void ProductInstallation::SetUp()
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    name_ = FileNameForCurrentTest(L"");
    root_ = std::wstring(temp) + name_;
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    // No greeting: the runs without /a go straight to what they test.
    contents_.script.productFlags =
        format::product_flag::CompressedDataBlocks | format::product_flag::NoGreeting;
    contents_.script.productName = std::string(name_.begin(), name_.end());
    contents_.script.displayVersion = "2.0";
    contents_.script.uninstallerFileName = "uninstall.exe";
    contents_.script.languageNames = {u"English"};
    SizeStringTable(1);
    options_ = SmallBlocks();
    contents_.files = {File("readme.txt", 10, 1), File("data\\program.bin", 3000, 2)};
}

void ProductInstallation::TearDown()
{
    std::filesystem::remove_all(root_);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, UninstallKey().c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, TestKey().c_str());
}

void ProductInstallation::RecordPreviousInstallation(const std::wstring& location)
{
    contents_.script.productFlags |= format::product_flag::KeepsUninstallRecord;
    WriteRegistryText(HKEY_LOCAL_MACHINE, UninstallKey(), L"InstallLocation", location);
    WriteRegistryText(HKEY_LOCAL_MACHINE, UninstallKey(), L"DisplayVersion", L"2.5");
}

void ProductInstallation::SizeStringTable(int count)
{
    contents_.script.stringsPerLanguage = count;
    contents_.script.localisedStrings.assign(static_cast<size_t>(count), u"");
}

void ProductInstallation::SetString(int number, const char16_t* text)
{
    contents_.script.localisedStrings.at(static_cast<size_t>(number)) = text;
}

void ProductInstallation::BuildProject(const std::string& project)
{
    ASSERT_TRUE(
        WriteWholeFile(Path(L"project\\project.toml"), format::Bytes(project.begin(), project.end())));
    const ProgramResult build = RunProgram(L"\"" + WindowsPath(PALISADE_BUILDER) + L"\" \"" +
                                           Path(L"project\\project.toml") + L"\" -o \"" + Path(L"setup.exe") +
                                           L"\" --stub \"" + WindowsPath(PALISADE_ENGINE) + L"\" --quiet");
    ASSERT_TRUE(build.started);
    ASSERT_EQ(build.exitCode, 0u) << project;
}

ProgramResult ProductInstallation::Run(const std::wstring& switches, const DialogAnswer& answer)
{
    const std::wstring installer = Path(L"setup.exe");
    const std::string error = CraftInstaller(WindowsPath(PALISADE_ENGINE), contents_, options_, installer);
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one.
    EXPECT_EQ(error, "");
    const ProgramResult run = RunProgram(L"\"" + installer + L"\" " + switches, answer);
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.timedOut);
    return run;
}

void ProductInstallation::ExpectInstalledIn(const std::wstring& folder)
{
    // Takes files[0] and files[1] as SetUp placed them, so a test that puts a file in front cannot
    // use it.
    EXPECT_EQ(ReadWholeFile(folder + L"\\readme.txt"), contents_.files[0].content);
    EXPECT_EQ(ReadWholeFile(folder + L"\\data\\program.bin"), contents_.files[1].content);
}

void ProductInstallation::ExpectNothingIn(const std::wstring& folder)
{
    // The folder itself may be there, as a test may have created it for a previous installation.
    EXPECT_FALSE(Exists(folder + L"\\readme.txt"));
    EXPECT_FALSE(Exists(folder + L"\\data"));
}
