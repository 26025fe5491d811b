// In-process reading of crafted installers through the engine's archive: the
// installer file is mapped as a module (sections at their virtual
// addresses), and fatal messages go to stderr as "[caption] text" so that
// death tests can match them.
#pragma once

#include "format/ArchiveWriter.h"
#include "session/Archive.h"
#include "session/InstallSettings.h"
#include "session/StartupSettings.h"
#include "tests/support/CraftedInstaller.h"

#include <memory>
#include <string>
#include <vector>

// Writes the installer of the running test into the build tree; returns
// its Windows path.
std::wstring CraftedFile(const format::ArchiveContents& contents, const format::WriterOptions& options,
                         const wchar_t* suffix = L".exe");

// The installer crafted for the running test, mapped while the object lives.
class MappedInstaller {
public:
    MappedInstaller(const format::ArchiveContents& contents, const format::WriterOptions& options)
        : path_(CraftedFile(contents, options)), module_(path_)
    {
    }
    const std::wstring& Path() const { return path_; }
    const void* Image() const { return module_.Image(); }

private:
    std::wstring path_;
    MappedModule module_;
};

// Fatal messages as "[caption] text" on stderr, one line with its line
// breaks written as "\r" and "\n"; the fatal path then ends the process with
// exit code 1.
void PrintFatalMessages();

// A gtest regular expression that finds `text` literally.
std::string Literally(const std::string& text);

struct EngineRead {
    InstallSettings settings;
    std::vector<format::FileRecord> files;
};

// Archive, script and uninstaller image through the engine.
std::unique_ptr<EngineRead> OpenThroughEngine(SetupArchive& archive, const std::wstring& path,
                                              const void* image, const StartupSettings& startup = {});
// Then the data area: every record and the end checks.
void ReadDataArea(SetupArchive& archive, EngineRead& read);
