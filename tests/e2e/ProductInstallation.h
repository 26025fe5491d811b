// A product of the running test, crafted from the real engine image and
// installed under Wine: its own temporary folder and registry keys, both
// removed afterwards, and the checks on what landed.
#pragma once

#include "format/ArchiveWriter.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

extern const wchar_t kUninstallRoot[];  // "Software\...\Uninstall\" under HKLM
extern const wchar_t kTestKeyRoot[];    // "Software\Palisade Tests\" under HKCU

void WriteRegistryText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& data);
bool Exists(const std::wstring& path);
std::string Utf8(const std::wstring& text);
// The installation log's form of a path: the ANSI code page, "?" where it
// has no character.
std::string Ansi(const std::wstring& text);
std::string ReadText(const std::wstring& path);
// Waits for a file that a program started without waiting is to write.
bool AppearsWithin(const std::wstring& path, DWORD ms);

class ProductInstallation : public ::testing::Test {
protected:
    // Product named after the test, version "2.0", one language, two files
    // ("readme.txt" and "data\program.bin", several blocks).
    void SetUp() override;
    void TearDown() override;

    std::wstring Path(const wchar_t* relative) const { return root_ + L"\\" + relative; }
    std::wstring UninstallKey() const { return kUninstallRoot + name_; }
    std::wstring TestKey() const { return kTestKeyRoot + name_; }

    // An earlier installation, version 2.5, as its Uninstall key records it.
    void RecordPreviousInstallation(const std::wstring& location);
    // Localised strings 0 … count-1 of the one language, all empty.
    void SizeStringTable(int count);
    void SetString(int number, const char16_t* text);

    // Writes the project file project\project.toml and builds it into
    // setup.exe with the builder's Windows console form.
    void BuildProject(const std::string& project);

    // Crafts the installer and runs it with the switches; asserts that it
    // started and ended in time.
    ProgramResult Run(const std::wstring& switches, const DialogAnswer& answer = {});

    void ExpectInstalledIn(const std::wstring& folder);
    void ExpectNothingIn(const std::wstring& folder);

    std::wstring name_;
    std::wstring root_;
    format::ArchiveContents contents_;
    format::WriterOptions options_;  // blocks of 64 bytes
};
