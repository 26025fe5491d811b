// Test support for the file layer: a private folder per test, removed with
// everything in it afterwards, and small helpers around wide names.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/Folders.h"
#include "core/Paths.h"
#include "core/String.h"
#include "core/Win32.h"

inline String Wide(const wchar_t* text)
{
    return String(text);
}

inline std::wstring Std(const String& wide)
{
    return std::wstring(wide.DataW(), static_cast<size_t>(wide.LengthW()));
}

inline std::wstring Widened(const char* ascii)
{
    return std::wstring(ascii, ascii + strlen(ascii));
}

inline std::string StdNarrow(const String& narrow)
{
    return std::string(narrow.Data(), static_cast<size_t>(narrow.Length()));
}

// Writes bytes to a new file with the system's own calls, so that fixtures do
// not depend on the code under test.
inline void WriteFixture(const String& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.DataW(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create fixture";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    CloseHandle(file);
}

inline std::string ReadFixture(const String& path)
{
    std::string bytes;
    HANDLE file =
        CreateFileW(path.DataW(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

inline bool Exists(const String& path)
{
    return GetFileAttributesW(path.DataW()) != INVALID_FILE_ATTRIBUTES;
}

// A drive letter that no drive uses, or 0.
inline wchar_t AbsentDriveLetter()
{
    DWORD drives = GetLogicalDrives();
    for (int i = 25; i >= 3; --i)
        if (!(drives & (1u << i)))
            return static_cast<wchar_t>(L'A' + i);
    return 0;
}

// Each test works in a folder of its own under the temporary folder.
class TestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::wstring name = std::wstring(temp) + L"palisade-" + Widen(test->test_suite_name()) + L"-" +
                            Widen(test->name()) + L"-" + std::to_wstring(GetCurrentProcessId());
        for (wchar_t& c : name)
            if (c == L'/')
                c = L'_';
        folder_ = String(name.c_str());
        // Process ids come round again: a death test's child ends without
        // its TearDown and may have left a folder of this very name.
        if (GetFileAttributesW(folder_.DataW()) != INVALID_FILE_ATTRIBUTES) {
            ASSERT_TRUE(DeleteTreeW(folder_));
        }
        ASSERT_TRUE(CreateDirectoryW(folder_.DataW(), nullptr));
    }

    void TearDown() override
    {
        SetCurrentDirectoryW(L"C:\\");
        EXPECT_TRUE(DeleteTreeW(folder_)) << "test folder left behind, error " << GetLastError();
    }

    // A path inside the test's folder.
    String In(const wchar_t* name) const { return CombineW(folder_, String(name)); }

    const String& Folder() const { return folder_; }

private:
    static std::wstring Widen(const char* text) { return std::wstring(text, text + strlen(text)); }

    String folder_;
};
