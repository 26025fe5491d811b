// Runs deterministic mutations of valid installers, scripts and record streams
// through the fuzz targets and fails if any case ends in anything but a
// defined result. Built with the address and undefined-behaviour sanitizers,
// so that a memory fault is a crash here too.
// Usage: format_fuzz [cases]        run the mutations
//        format_fuzz --seeds <dir>  write the seeds as a libFuzzer corpus

#include "FuzzTarget.h"
#include "TestSupport.h"

#include "format/ByteWriter.h"
#include "format/Checksum.h"
#include "format/FileRecordCodec.h"
#include "format/PeSection.h"
#include "format/ScriptWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace format::fuzz {
namespace {

// A small generator whose whole state is one 64-bit number. The same seed gives the same sequence
// on every platform, so a failing case can be repeated from its number alone.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next()
    {  // splitmix64
        // The sum is meant to wrap, which is defined for unsigned numbers. As the increment is
        // odd, the state passes through all 2^64 values before one returns.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives a value from 0 to bound - 1. A bound of 0 gives 0 without drawing a number, which
    // avoids a division by zero when the input is empty.
    size_t below(size_t bound) { return bound ? static_cast<size_t>(next() % bound) : 0; }

private:
    uint64_t state_;
};

// One valid input with the target that reads it. A hotSize of 0 means that no region is preferred.
struct Seed {
    Target target;
    Bytes bytes;
    size_t hotStart = 0;  // a region worth mutating more often (headers)
    size_t hotSize = 0;
};

// Cuts two of the sample files to 300 and 200 bytes, so that more of the mutations hit the
// structure and fewer hit plain content.
std::vector<FileRecord> smallFiles()
{
    std::vector<FileRecord> files = test::sampleFiles();
    files[0].content.resize(300);
    files[3].content.resize(200);
    return files;
}

// Gives 16 installers, 2 scripts and 4 record streams, 22 seeds in all. Their order is part of the
// meaning of a case number, since main picks the seed by the number modulo the size of this list.
std::vector<Seed> seeds()
{
    std::vector<Seed> result;
    for (bool compressed : {false, true}) {
        for (bool enciphered : {false, true}) {
            for (bool dataInFile : {false, true}) {
                ArchiveContents contents = test::sampleContents({compressed, enciphered, dataInFile});
                contents.files = smallFiles();
                // Tying the stub check to enciphering covers both settings of the flag without
                // doubling the number of installers.
                if (enciphered)
                    contents.script.productFlags |= product_flag::CheckStubChecksum;
                WriterOptions options;
                options.blockSize = 64;
                WriteResult written = writeInstaller(test::stubExecutable(), contents, options);
                // A seed that cannot be built is an error in the setup, not a result of a
                // mutation, so the program stops at once.
                if (!written.ok)
                    std::abort();
                SetupSection section;
                if (locateSetupSection(written.bytes, written.bytes.size(), section) != Code::Ok)
                    std::abort();
                // Both the PE headers and the archive header are hot: alternate.
                result.push_back({Target::Installer, written.bytes, 0, 0x400});
                // The preceding push copied the bytes, so this last use may move them. Exchanging
                // the two would leave the other seed empty. The hot region here begins where the
                // section's data begins.
                result.push_back({Target::Installer, std::move(written.bytes), section.rawOffset, 160});
            }
        }
    }
    for (const Script& script : {test::fullScript(), test::minimalScript()})
        result.push_back({Target::Script, writeScript(script), 0, 64});

    ByteWriter stream;
    std::vector<int32_t> sizes;
    for (const FileRecord& file : smallFiles()) {
        ByteWriter fields;
        writeFileRecordFields(fields, file, checksum(file.content));
        // Each entry is the length of its fields, then the fields; the content size goes into the
        // separate table. Table and stream must keep the same order, as an entry is matched to its
        // size by position.
        stream.u32(static_cast<uint32_t>(fields.size()));
        stream.bytes(fields.data());
        sizes.push_back(static_cast<int32_t>(file.content.size()));
    }
    // The flags 0 to 3 give every mix of compressed and enciphered. The block size byte 3 stands
    // for (3 + 1) * 16 = 64 bytes.
    for (uint8_t flags = 0; flags < 4; ++flags)
        result.push_back({Target::RecordStream, recordStreamInput(flags, 3, sizes, stream.data()), 0, 24});
    return result;
}

// Values at the edges of checks and number types: 63/64 and 4096/4097 surround the limits of the
// PE offset, 3/4 and 99/100 those of the section count, and 0x7FFFFFFF/0x80000000 the change of
// sign in an i32. The last two are the numbers that begin the archive header and end the script in
// the hand-encoded layouts.
const uint32_t kInteresting[] = {0,          1,          3,          4,          63,         64,
                                 99,         100,        4096,       4097,       0x7F,       0x80,
                                 0xFF,       0xFFFF,     0x31FFFFF,  0x3200000,  0x40000000, 0x40000001,
                                 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0xA4F23DE5, 0xD3E82B97};

// Two draws out of three land in the seed's hot region, if it has one. The minimum keeps the place
// inside the input, which an earlier step may have cut to less than hotStart. For an empty input
// the result is 0, which is no valid index, so callers must check before they write.
size_t position(Random& random, const Seed& seed, size_t size)
{
    if (size == 0)
        return 0;
    if (seed.hotSize && random.below(3) != 0)
        return std::min(size - 1, seed.hotStart + random.below(seed.hotSize));
    return random.below(size);
}

// Applies one to three steps, each working on the outcome of the one before. A step may empty the
// input, so every kind of step has to cope with no bytes at all.
void mutate(Random& random, const Seed& seed, Bytes& bytes)
{
    const size_t steps = 1 + random.below(3);
    for (size_t step = 0; step < steps; ++step) {
        const size_t at = position(random, seed, bytes.size());
        switch (random.below(7)) {
        case 0:
            if (!bytes.empty())
                bytes[at] ^= static_cast<uint8_t>(1u << random.below(8));
            break;
        // Only the low byte of the chosen value is used, so 4097 writes a 1 here.
        case 1:
            if (!bytes.empty())
                bytes[at] = static_cast<uint8_t>(kInteresting[random.below(std::size(kInteresting))]);
            break;
        case 2: {
            const uint32_t value = kInteresting[random.below(std::size(kInteresting))];
            // Writes the value low byte first and stops at the end of the input: two bytes before
            // the end, only its lower half is written.
            for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
                bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
            break;
        }
        // Inserting moves everything behind the place, so later lengths and offsets no longer fit.
        // On empty input the place is 0, which is also the end, and the insertion still works.
        case 3: {
            Bytes inserted(1 + random.below(16));
            for (uint8_t& b : inserted)
                b = static_cast<uint8_t>(random.next());
            bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at), inserted.begin(), inserted.end());
            break;
        }
        case 4: {
            // The count is limited to what is left after the place, and for an empty input it
            // becomes 0.
            const size_t count = std::min(bytes.size() - at, 1 + random.below(64));
            bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(at),
                        bytes.begin() + static_cast<ptrdiff_t>(at + count));
            break;
        }
        case 5:
            // The new length runs from 0 to the present one, both included, so the input is never
            // extended here.
            bytes.resize(random.below(bytes.size() + 1));
            break;
        case 6: {
            if (bytes.empty())
                break;
            const size_t from = random.below(bytes.size());
            const size_t count =
                std::min({bytes.size() - from, bytes.size() - at, size_t{1} + random.below(32)});
            // The source is copied to a temporary first, because the two ranges may overlap:
            // copying 5 bytes from 10 to 12 in place would read bytes already overwritten.
            std::copy_n(Bytes(bytes.begin() + static_cast<ptrdiff_t>(from), bytes.end()).begin(), count,
                        bytes.begin() + static_cast<ptrdiff_t>(at));
            break;
        }
        }
    }
}

const char* targetName(Target target)
{
    switch (target) {
    case Target::Installer:
        return "installer";
    case Target::Script:
        return "script";
    case Target::RecordStream:
        return "record stream";
    case Target::Count:
        break;
    }
    return "?";
}

// Each seed as LLVMFuzzerTestOneInput takes it: the target byte first.
int writeCorpus(const std::vector<Seed>& all, const std::string& folder)
{
    for (size_t i = 0; i < all.size(); ++i) {
        std::ofstream out(folder + "/seed-" + std::to_string(i), std::ios::binary);
        out.put(static_cast<char>(all[i].target));
        out.write(reinterpret_cast<const char*>(all[i].bytes.data()),
                  static_cast<std::streamsize>(all[i].bytes.size()));
        // This also catches a file that could not be opened, for instance because the folder does
        // not exist; the stream does not create it.
        if (!out)
            return 1;
    }
    return 0;
}

}  // namespace
}  // namespace format::fuzz

// Builds the seeds, then either writes them out as a corpus or runs the mutated cases and prints
// how often each target gave each result. The exit code is 1 at the first undefined result or when
// the corpus cannot be written.
int main(int argc, char** argv)
{
    using namespace format::fuzz;
    const std::vector<Seed> all = seeds();
    if (argc == 3 && std::string(argv[1]) == "--seeds")
        return writeCorpus(all, argv[2]);
    // The default of 20000 gives each of the 22 seeds at least 909 cases.
    const size_t cases = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20000;
    std::map<std::pair<Target, int32_t>, size_t> results;
    for (size_t i = 0; i < cases; ++i) {
        const Seed& seed = all[i % all.size()];
        // Seed and generator depend on the case number alone, so a case is the same whatever total
        // was asked for.
        Random random(i);
        format::Bytes input = seed.bytes;
        mutate(random, seed, input);
        const format::Code code = run(seed.target, input);
        if (!isDefinedResult(code)) {
            std::fprintf(stderr, "case %zu (%s): undefined result %d\n", i, targetName(seed.target),
                         format::number(code));
            return 1;
        }
        ++results[{seed.target, format::number(code)}];
    }
    for (const auto& [key, count] : results)
        std::printf("%-14s %4d: %zu\n", targetName(key.first), key.second, count);
    std::printf("%zu cases, every one ended in a defined result\n", cases);
    return 0;
}
