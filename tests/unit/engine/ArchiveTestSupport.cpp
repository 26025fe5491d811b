/*
 * Crafts installer files for the running test and takes the engine's archive through its steps in
 * order: open, script, data area, end checks. The script read by OpenThroughEngine tells
 * ReadDataArea where the data area lies and whether its blocks are compressed, so the two are
 * called in that order on the same archive. Narrow and wide fatal messages both end in PrintWide.
 */
#include "tests/unit/engine/ArchiveTestSupport.h"

#include "core/Fatal.h"
#include "engine/FatalDisplay.h"
#include "format/Codes.h"
#include "session/ScriptSettings.h"
#include "tests/support/CraftedInstaller.h"
#include "tests/support/CraftedPaths.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

namespace {

std::string Utf8(const wchar_t* wide)
{
    // The length counts the terminator, so "abc" gives 4 and a string of 3. Failure (0) and empty
    // text (1) both give an empty string.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
    return text;
}

// One line without a line end, line breaks written as "\r" and "\n".
void PrintWide(const wchar_t* message)
{
    std::string line(1, '[');
    line += Utf8(ErrorCaption().DataW());
    line += "] ";
    // Bytes of multi-byte UTF-8 characters are never '\r' or '\n', so going byte by byte is
    // enough.
    for (char c : Utf8(message)) {
        if (c == '\r')
            line += "\\r";
        else if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    // No line end is added, so a pattern ending in "$" can match right after the message.
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void PrintNarrow(const char* message)
{
    String wide;
    String::FromMarkedNarrow(message, wide, 1252);
    PrintWide(wide.DataW());
}

}  // namespace

std::wstring CraftedFile(const format::ArchiveContents& contents, const format::WriterOptions& options,
                         const wchar_t* suffix)
{
    const std::wstring path = CraftedPath(FileNameForCurrentTest(suffix));
    // An empty result means success; on failure the test is marked failed and the path is still
    // returned.
    EXPECT_EQ(CraftInstaller(WindowsPath(PALISADE_ENGINE), contents, options, path), "");
    return path;
}

void PrintFatalMessages()
{
    SetFatalMessageHandler(PrintNarrow);
    SetWideFatalMessageHandler(PrintWide);
}

std::string Literally(const std::string& text)
{
    std::string pattern;
    for (char c : text) {
        // Escapes punctuation only, as a backslash before a letter could form a class such as \d:
        // "[Error]" becomes "\[Error\]". The cast keeps negative char values out of ispunct.
        if (std::ispunct(static_cast<unsigned char>(c)))
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

std::unique_ptr<EngineRead> OpenThroughEngine(SetupArchive& archive, const std::wstring& path,
                                              const void* image, const StartupSettings& startup)
{
    auto read = std::make_unique<EngineRead>();
    archive.Open(String(path.c_str()), image);
    ReadScript(archive, startup, read->settings);
    return read;
}

void ReadDataArea(SetupArchive& archive, EngineRead& read)
{
    const format::Script& script = read.settings.script;
    archive.OpenDataArea(script.dataAreaInFile != 0,
                         (script.productFlags & format::product_flag::CompressedDataBlocks) != 0);
    for (int32_t i = 0; i < archive.Header().fileCount; ++i) {
        format::FileRecord& record = read.files.emplace_back();
        format::RecordContent content;
        archive.NextFileRecord(record, content, true);
        // Copied because content lives for a single turn of the loop.
        record.content.assign(content.bytes().begin(), content.bytes().end());
    }
    // Bytes left over can be told only once each record has been taken.
    archive.FinishDataArea();
}
