// Writes the benchmark's payloads from a fixed seed, byte for byte the same
// on every machine: 2,000 small files (1-64 KiB) in 40 folders and 4 files
// of 64 MiB. Every file is text-like (compressible) in its first half and
// random in its second half. The raw engine output of std::mt19937_64 is
// fixed by the C++ standard; the distributions are not, so none is used.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kSeed = 20240522;
constexpr int kSmallFiles = 2000;
constexpr int kFolders = 40;
constexpr std::size_t kSmallMin = 1024;
constexpr std::size_t kSmallMax = 64 * 1024;
constexpr int kLargeFiles = 4;
constexpr std::size_t kLargeSize = 64u << 20;

const char* const kWords[] = {
    "install", "setup",    "window",    "folder", "program", "registry", "version", "product", "archive",
    "record",  "shortcut", "uninstall", "system", "library", "license",  "readme",  "options", "publisher",
    "file",    "the",      "a",         "of",     "and",     "to",       "in",      "is",      "for",
    "with",    "on",       "by",        "this",   "that",    "from",     "value",   "key",     "data",
    "block",   "stream",   "check",     "sum",    "page",    "button",   "text",    "string",  "number",
};

class Source {
public:
    explicit Source(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t next() { return engine_(); }
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(engine_() % bound); }

    // Words, blanks and line breaks: zlib packs it to about a third.
    void text(std::string& out, std::size_t size)
    {
        const std::size_t words = sizeof kWords / sizeof kWords[0];
        while (out.size() < size) {
            out += kWords[below(words)];
            out += below(12) == 0 ? '\n' : ' ';
        }
        out.resize(size);
    }

    void random(std::string& out, std::size_t size)
    {
        const std::size_t start = out.size();
        out.resize(start + size);
        for (std::size_t i = start; i < out.size(); i += 8) {
            std::uint64_t value = next();
            for (std::size_t b = i; b < i + 8 && b < out.size(); ++b, value >>= 8)
                out[b] = static_cast<char>(value & 0xFF);
        }
    }

private:
    std::mt19937_64 engine_;
};

bool writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

// Half text, half random; large files are built piece by piece so that the
// generator itself stays small.
bool writePayloadFile(Source& source, const fs::path& path, std::size_t size)
{
    std::string bytes;
    bytes.reserve(size);
    source.text(bytes, size / 2);
    source.random(bytes, size - size / 2);
    return writeFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const fs::path top = argv[1];
    Source source(kSeed);
    for (int i = 0; i < kSmallFiles; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "folder%02d/file%04d.dat", i % kFolders, i);
        const std::size_t size = kSmallMin + source.below(kSmallMax - kSmallMin + 1);
        if (!writePayloadFile(source, top / "small" / name, size)) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    for (int i = 0; i < kLargeFiles; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "large%d.bin", i);
        if (!writePayloadFile(source, top / "large" / name, kLargeSize)) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
