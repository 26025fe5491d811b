/*
 * Puts a small installer on disk for a test. SampleProduct describes the product and SmallBlocks
 * the writer's options; CraftInstaller reads the stub, lets the archive writer join it with the
 * contents and writes the result under a path that a test can derive from FileNameForCurrentTest.
 * MappedModule then lets a test look at such a file as the loader lays it out.
 */
#include "tests/support/CraftedInstaller.h"

#include "format/Codes.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

const char16_t kSampleCorruptText[] = u"Sample <PRODUCT> is damaged (code %d, 100%%)";
const char16_t kSampleErrorCaption[] = u"<product> Setup";

namespace {

// One more than the highest index that SampleProduct fills, 21; a string set beyond it needs a
// larger count.
constexpr int kSampleStrings = 22;

// The content depends on the index alone (3, 10, 17 ...), so every run gives the same bytes, and
// the fixed date keeps the time of the run out of the record.
format::FileRecord SampleFile(const char* name, size_t size)
{
    format::FileRecord file;
    file.name = name;
    file.targetFolder = "%InstallDir%";
    file.dateTime = {2024, 3, 9, 10, 30, 0};
    for (size_t i = 0; i < size; ++i)
        file.content.push_back(static_cast<uint8_t>(i * 7 + 3));
    return file;
}

}  // namespace

format::ArchiveContents SampleProduct()
{
    format::ArchiveContents contents;
    format::Script& script = contents.script;
    script.productFlags = format::product_flag::CompressedDataBlocks;
    script.productName = "Sample";
    script.publisher = "Sample Makers";
    script.languageNames = {u"English"};
    script.stringsPerLanguage = kSampleStrings;
    // The list must have its full length before single strings are set by index; the others stay
    // empty.
    script.localisedStrings.assign(kSampleStrings, u"");
    script.localisedStrings[13] = kSampleCorruptText;
    script.localisedStrings[21] = kSampleErrorCaption;
    contents.files = {SampleFile("readme.txt", 10), SampleFile("program.bin", 3000)};
    return contents;
}

format::WriterOptions SmallBlocks()
{
    format::WriterOptions options;
    options.blockSize = 64;
    return options;
}

// Empty on any failure, so a caller cannot tell an unreadable file from one without content.
format::Bytes ReadWholeFile(const std::wstring& path)
{
    format::Bytes bytes;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size;
    DWORD read = 0;
    if (GetFileSizeEx(file, &size)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        // A short read counts as a failure: the buffer already has the full size, and its unread
        // rest would pass for zeros of the file.
        if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
            read != bytes.size())
            bytes.clear();
    }
    CloseHandle(file);
    return bytes;
}

// Replaces an existing file. A failed write can leave a partial one behind, so the result has to
// be checked before the file is used.
bool WriteWholeFile(const std::wstring& path, format::ByteView bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    // CloseHandle stands first so that the handle is closed even when the write failed.
    return CloseHandle(file) && ok;
}

std::string CraftInstaller(const std::wstring& stubPath, const format::ArchiveContents& contents,
                           const format::WriterOptions& options, const std::wstring& outputPath)
{
    const format::Bytes stub = ReadWholeFile(stubPath);
    // An empty stub is refused here, which covers both a missing file and one of length zero.
    if (stub.empty())
        return "cannot read the stub";
    format::WriteResult written = format::writeInstaller(stub, contents, options);
    if (!written.ok)
        return written.error;
    return WriteWholeFile(outputPath, written.bytes) ? std::string() : "cannot write the installer";
}

// Must be called while a test runs, since there is no current test info otherwise. Suite and test
// name together keep the files of different tests apart.
std::wstring FileNameForCurrentTest(const wchar_t* suffix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::wstring name = Widen(std::string(test->test_suite_name()) + "-" + test->name()) + suffix;
    // Parameterised tests have "/" in their names, as in "Sizes/Run.Works/0", which would be read
    // as a folder.
    for (wchar_t& c : name) {
        if (c == L'/')
            c = L'-';
    }
    return name;
}

MappedModule::MappedModule(const std::wstring& path)
{
    // With this flag the loader neither loads the imports nor calls an entry point.
    module_ = LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    // The expectation does not end the test, so Image() can still be null afterwards.
    EXPECT_NE(module_, nullptr) << "the installer cannot be mapped";
}

MappedModule::~MappedModule()
{
    if (module_)
        FreeLibrary(module_);
}
