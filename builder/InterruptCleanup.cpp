/*
 * Keeps the paths of temporary files in fixed slots, which the signal handler reads to delete
 * them; a path that finds no free slot is silently left out.
 */
#include "builder/InterruptCleanup.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Fixed slots: the handler may neither allocate nor lock.
constexpr size_t kSlots = 8;
// A path of up to 4095 bytes fits with its closing zero; a longer one is not registered and
// outlives an interrupt.
constexpr size_t kPathBytes = 4096;
std::array<std::array<char, kPathBytes>, kSlots> paths;
std::array<std::atomic<bool>, kSlots> used;

extern "C" void removeTemporaryFiles(int signal)
{
    for (size_t i = 0; i < kSlots; ++i)
        if (used[i].load())
            std::remove(paths[i].data());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void installInterruptCleanup()
{
    std::signal(SIGINT, removeTemporaryFiles);
    std::signal(SIGTERM, removeTemporaryFiles);
}

void registerTemporaryFile(const std::filesystem::path& path)
{
    const std::string text = path.string();
    if (text.size() >= kPathBytes)
        return;
    for (size_t i = 0; i < kSlots; ++i) {
        if (used[i].load())
            continue;
        std::memcpy(paths[i].data(), text.c_str(), text.size() + 1);
        // Set only after the path is complete, so the handler never reads a half-copied one.
        used[i].store(true);
        return;
    }
}

void unregisterTemporaryFile(const std::filesystem::path& path)
{
    const std::string text = path.string();
    for (size_t i = 0; i < kSlots; ++i)
        if (used[i].load() && text == paths[i].data()) {
            used[i].store(false);
            paths[i][0] = '\0';
        }
}
