// A component registration run for one test: a folder of its own that is
// the installation directory, an empty failure summary and empty lists, and
// the real installation log read back at the end.
#pragma once

#include "session/InstallLog.h"
#include "session/InstallationLists.h"
#include "tests/support/ComponentFixtures.h"
#include "tests/unit/core/TestFolder.h"
#include "tests/unit/uninstall/InstallationLogText.h"

#include <memory>

// A name with characters outside code page 1252 and those that command
// lines and batch files treat specially.
inline constexpr wchar_t kHostileName[] = L"\u0132ssel Caf\u00e9 \u6771\u4eac & % ^ ( ) ! ' ;";

class RegistrationTest : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        ClearFailureSummary();
        ClearInstallationLists();
        log_ = std::make_unique<InstallationLogText>(Folder());
    }

    void TearDown() override
    {
        if (log_)
            log_->Text();
        ClearFailureSummary();
        TestFolder::TearDown();
    }

    // The log so far; it is finished by this call.
    std::string Log()
    {
        const std::string text = log_->Text();
        log_.reset();
        return text;
    }

    static std::string Summary() { return StdNarrow(FailureSummary()); }

    // A copy of a fixture in the test's folder, under the given name.
    String Copy(const wchar_t* fixture, const std::wstring& name)
    {
        const String path = In(name.c_str());
        EXPECT_TRUE(CopyFileW(ComponentFixture(fixture).c_str(), path.DataW(), FALSE)) << GetLastError();
        return path;
    }

    // The narrow form in which the log names a path (ANSI, "?" for the rest).
    static std::string Logged(const String& pathW)
    {
        String narrow;
        String::WideToMulti(pathW.DataW(), pathW.LengthW(), narrow, -1, "?");
        return StdNarrow(narrow);
    }

private:
    std::unique_ptr<InstallationLogText> log_;
};
