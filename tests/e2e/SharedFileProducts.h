// Products that share files: each crafted with the shared files named,
// installed into a folder of its own with /a and removed through its
// QuietUninstallString; the counts read back from SharedDLLs.
#pragma once

#include "format/Codes.h"
#include "tests/e2e/ProductInstallation.h"
#include "tests/support/RegistryValue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

inline constexpr const wchar_t* kSharedDlls = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

inline std::string Ascii(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// What a folder still holds, for the message of a failed check.
inline std::string Left(const std::wstring& folder)
{
    std::string names;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        names += Ascii(entry.path().wstring()) + " ";
    return names;
}

// Names whose last byte could pass for the type-library marker 0xA9: "©" in
// the ANSI code page, and a name outside it whose last character's UTF-8
// form ends in that byte. The record names of the same, in UTF-8.
inline constexpr wchar_t kCopyrightName[] = L"notes \u00a9";
inline constexpr wchar_t kUtf8EndName[] = L"\u6771\u4eac caf\u00e9";
inline constexpr char kCopyrightRecordName[] = "|notes \xC2\xA9";
inline constexpr char kUtf8EndRecordName[] = "|\xE6\x9D\xB1\xE4\xBA\xAC caf\xC3\xA9";

class SharedFileCounts : public ProductInstallation {
protected:
    void SetUp() override
    {
        ProductInstallation::SetUp();
        contents_.script.productFlags |= format::product_flag::KeepsUninstallRecord;
        contents_.script.sharedPath = Ascii(Path(L"shared"));
        CreateCountsKey();
    }

    // Windows has the key; a fresh Wine prefix does not.
    static void CreateCountsKey()
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    void TearDown() override
    {
        for (const std::wstring& product : products_)
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kUninstallRoot + product).c_str());
        for (const wchar_t* file : {L"common.dll", L"own.dll", kCopyrightName, kUtf8EndName})
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kSharedDlls, SharedFile(file).c_str());
        ProductInstallation::TearDown();
    }

    std::wstring SharedFile(const wchar_t* name) const { return Path(L"shared\\") + name; }

    // Installs the product `suffix` with the shared files named, into a
    // folder of its own; returns its QuietUninstallString.
    std::wstring Install(const std::wstring& suffix, const std::vector<const char*>& sharedFiles)
    {
        const std::wstring product = name_ + suffix;
        products_.push_back(product);
        contents_.script.productName = Ascii(product);
        contents_.files.resize(2);
        for (const char* name : sharedFiles) {
            format::FileRecord file = contents_.files[0];
            file.name = name;
            file.kind = 1;
            contents_.files.push_back(file);
        }
        const ProgramResult run = Run(L"/a /d:\"" + Path(suffix.c_str()) + L"\"");
        EXPECT_EQ(run.exitCode, 1u);
        return ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + product, L"QuietUninstallString").Text();
    }

    void Uninstall(const std::wstring& quiet, const std::wstring& suffix)
    {
        ASSERT_NE(quiet.find(L"/a /u:\""), std::wstring::npos) << quiet;
        const ProgramResult run = RunProgram(quiet);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 0u);
        for (int i = 0; i < 300 && Exists(Path(suffix.c_str())); ++i)
            Sleep(100);
        EXPECT_FALSE(Exists(Path(suffix.c_str())))
            << "left of " << Ascii(suffix) << ": " << Left(Path(suffix.c_str()));
        EXPECT_EQ(ReadStoredValue(HKEY_LOCAL_MACHINE, kUninstallRoot + name_ + suffix, L"DisplayName").type,
                  static_cast<DWORD>(REG_NONE));
    }

    StoredValue Count(const wchar_t* name) const
    {
        return ReadStoredValue(HKEY_LOCAL_MACHINE, kSharedDlls, SharedFile(name).c_str());
    }

    std::vector<std::wstring> products_;
};
