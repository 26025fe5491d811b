// A product of the running test, built from a project file by the real
// builder, whose installer a test runs with its wizard on the display; the
// expectations every page test shares: texts from the built installer's
// string table, control rectangles from the page templates.
#pragma once

#include "format/InstallerReader.h"
#include "tests/gui/PageDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// A name outside code page 1252 and with the characters command lines and
// batch files trip over.
extern const char kAwkwardName[];  // UTF-8
// The same without ";", which paths may not hold.
extern const char kAwkwardFolderName[];

class WizardProduct : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The [product] name: "Wizard <test> " and the awkward name.
    const std::string& NameUtf8() const { return nameUtf8_; }
    std::wstring Name() const;
    std::wstring Path(const std::wstring& relative) const { return root_ + L"\\" + relative; }
    // The project's sections after [product]; tests append to it.
    std::string project;

    // Builds the installer (asserting success) and reads its contents back.
    void Build();
    std::wstring InstallerCommand(const std::wstring& switches = L"") const;

    // Localised string of the built installer with its placeholders replaced.
    std::wstring Str(int number, int language = 0) const;

    // The next window of the installer, read; fails the test when none comes.
    // A progress page is passed over unless it is the one expected.
    PageView Next(InstallerProcess& installer, PageKind expected);
    // Saves the page's picture as <test>/<nn>-<what>.png under the build tree.
    void Picture(const PageView& page, const std::string& what);
    // That folder, created.
    std::wstring PictureFolder() const;

    // Client size and every control's rectangle as the template gives them.
    void ExpectTemplate(const PageView& page, const std::string& templateName);

    // The files of a folder tree (relative path -> content).
    static std::map<std::wstring, std::string> Tree(const std::wstring& folder);
    // Runs the recorded QuietUninstallString and waits for its end.
    void UninstallQuietly();
    // A shared file of the product, as the [[files]] entry of the project;
    // with ask_shared_files its question holds the uninstaller's progress
    // page up to be looked at. The key of the counts is made as Windows has
    // it (a fresh Wine prefix has not).
    std::string SharedFileEntry();
    // After the confirmation: the uninstaller's progress page and the shared
    // file's question, in whichever order they come.
    void ProgressPageAndQuestion(InstallerProcess& uninstaller, PageView& page, PageView& question);
    // The uninstaller's final box, string 34 with caption 15; its OK ends the
    // run with exit code 0.
    void FinishAtTheCompletionBox(InstallerProcess& uninstaller);

    std::wstring UninstallKey() const;
    std::wstring root_;
    format::InstallerContents contents_;

private:
    std::string nameUtf8_;
    int pictures_ = 0;
};

std::wstring Widened(const std::string& utf8);
std::string Utf8Of(const std::wstring& text);
// A TOML basic string of the text.
std::string TomlString(const std::wstring& text);
std::wstring ReadRegistry(HKEY root, const std::wstring& key, const wchar_t* value);
