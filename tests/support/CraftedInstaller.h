// Installers crafted from the real engine image with the archive writer, for
// tests that run or map them: a small well-formed product and the file
// helpers to put it on disk.
#pragma once

#include "format/ArchiveWriter.h"
#include "format/Bytes.h"

#include <windows.h>

#include <string>

// Strings 1, 13 and 21 of the sample product's one language, "English".
extern const char16_t kSampleGreeting[];
extern const char16_t kSampleCorruptText[];
extern const char16_t kSampleErrorCaption[];

// Product "Sample": compressed blocks, two files (the second one spans
// several blocks of 64 bytes), English strings 0 … 21.
format::ArchiveContents SampleProduct();
format::WriterOptions SmallBlocks();

format::Bytes ReadWholeFile(const std::wstring& path);
bool WriteWholeFile(const std::wstring& path, format::ByteView bytes);

// Writes `contents` as an installer with `stubPath` as stub to `outputPath`;
// the writer's error text, or empty on success.
std::string CraftInstaller(const std::wstring& stubPath, const format::ArchiveContents& contents,
                           const format::WriterOptions& options, const std::wstring& outputPath);

// An installer file mapped as a module while the object lives: the loader
// places its sections at their virtual addresses, as for a running
// installer, without running anything of it.
class MappedModule {
public:
    explicit MappedModule(const std::wstring& path);
    ~MappedModule();
    MappedModule(const MappedModule&) = delete;
    MappedModule& operator=(const MappedModule&) = delete;
    const void* Image() const { return module_; }

private:
    HMODULE module_ = nullptr;
};

// A file name for the running test: "<suite>-<test>.exe" with "/" replaced.
std::wstring FileNameForCurrentTest(const wchar_t* suffix = L".exe");
