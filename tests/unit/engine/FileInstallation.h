// A product ready for file installation in a test folder: installation,
// uninstall data and shared folders, a string table, a fresh temporary log,
// failure summary and lists; helpers to build records and look at files.
#pragma once

#include "format/FileRecord.h"
#include "tests/unit/core/TestFolder.h"

#include <string>

constexpr std::uint32_t kNoRule = 0;

class FileInstallation : public TestFolder {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary log's text so far.
    std::string LogText() const;
    std::string Summary() const;
    std::string UninstallLines() const;

    String Product(const wchar_t* name) const;  // inside the installation directory
    String Product() const { return Product(L""); }
};

format::FileRecord Record(const char* name, std::uint32_t kind, std::uint32_t flags = 0,
                          const std::string& content = "new content");

// Installs a record with its content whole in memory, as the archive hands
// out short records.
void InstallRecord(const format::FileRecord& record);

format::DateFields Date(int year, int month, int day, int hour, int minute, int second);

// The file's last-write time through the system's own calls.
void SetWriteTime(const String& path, const format::DateFields& date);
format::DateFields WriteTime(const String& path);
format::DateFields CreationTime(const String& path);

std::string Narrow(const String& wide);
