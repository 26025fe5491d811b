// The fixture of the installation steps that change the state of the whole
// system; their tests run in a Wine prefix of their own. The system's
// "Path" value is put back after each test.
#pragma once

#include "tests/e2e/ProductInstallation.h"

#include "format/ProductFlags.h"
#include "tests/support/RegistryValue.h"

#include <string>

// Gives the system tests a fixture that installs and uninstalls a crafted product and puts the
// machine's "Path" back afterwards. SetUp saves the value before a test can touch it, and TearDown
// writes it back. A test first changes contents_ or the path, then calls Install(), then reads
// Log(), Record() or StoredPath(), and may end with Uninstall().
inline const wchar_t kEnvironment[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

inline void WritePath(const std::wstring& text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEnvironment, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    // The size is in bytes and counts the terminating null: "ab" is stored as 6 bytes.
    RegSetValueExW(key, L"Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

inline StoredValue StoredPath()
{
    return ReadStoredValue(HKEY_LOCAL_MACHINE, kEnvironment, L"Path");
}

class SystemState : public ProductInstallation {
protected:
    void SetUp() override
    {
        ProductInstallation::SetUp();
        systemPath_ = StoredPath();
        // The name mixes letters from several scripts with spaces and characters special to the
        // command interpreter, so each installation also tests quoting and Unicode paths.
        app_ = Path(L"Ĳssel Café 東京 & %^()! app");
    }
    void TearDown() override
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEnvironment, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            // Type and bytes go back as they were read, without a detour through text that could
            // change them.
            RegSetValueExW(key, L"Path", 0, systemPath_.type,
                           reinterpret_cast<const BYTE*>(systemPath_.bytes.data()),
                           static_cast<DWORD>(systemPath_.bytes.size()));
            RegCloseKey(key);
        }
        ProductInstallation::TearDown();
    }

    void Install()
    {
        // Log() and Record() read the files these flags ask for. They are added to the flags a
        // test has already set.
        contents_.script.productFlags |=
            format::product_flag::KeepsUninstallRecord | format::product_flag::AlwaysWriteInstallLog;
        // Exit code 1 does not prove success: the firewall test with corrupt data gets it too and
        // finds nothing installed. Tests must check the result themselves.
        EXPECT_EQ(Run(L"/a /d:\"" + app_ + L"\"").exitCode, 1u);
    }

    void Uninstall()
    {
        // Runs the command the installation registered, so it works only after an Install() that
        // wrote the key.
        const std::wstring quiet =
            ReadStoredValue(HKEY_LOCAL_MACHINE, UninstallKey(), L"QuietUninstallString").Text();
        const ProgramResult run = RunProgram(quiet);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 0u);
    }

    std::string Log() const { return ReadText(app_ + L"\\Install.LOG"); }
    std::string Record() const { return ReadText(app_ + L"\\Uninstall.DAT"); }

    StoredValue systemPath_;
    std::wstring app_;
};
