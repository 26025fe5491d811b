/*
 * Checks that a program offered as the engine is the one this builder works with. It must be
 * readable as a Windows program, hold no archive yet, be 32-bit and name the expected product and
 * version. The first test that fails decides the answer, a phrase meant to follow the file's name;
 * no value means the stub is accepted.
 */
#include "builder/EngineStub.h"
#include "builder/PeVersionInfo.h"

#include "format/Codes.h"
#include "format/PeSection.h"
#include "format/VersionCompare.h"

namespace {

constexpr uint16_t kI386 = 0x14C;
constexpr std::string_view kProductName = "Palisade Setup";

// A missing entry gives (none) without quotes, so it differs from an empty one, shown as "".
std::string said(const PeVersionInfo& info, const char* key)
{
    auto found = info.strings.find(key);
    return found == info.strings.end() ? "(none)" : "\"" + found->second + "\"";
}

}  // namespace

std::optional<std::string> engineStubProblem(format::ByteView stub)
{
    std::optional<PeVersionInfo> info = readPeVersionInfo(stub);
    if (!info)
        return "is not a Windows program";
    format::SetupSection section;
    // Here success is the bad case: finding the section means the file is a finished installer.
    if (format::locateSetupSection(stub, stub.size(), section) == format::Code::Ok)
        return "already holds an installer's archive (a \".setup\" section); give the engine itself, "
               "palisade-setup.exe";
    if (info->machine != kI386 || info->pe32Plus)
        return "is not a 32-bit (i386) Windows program; the engine is one";
    auto name = info->strings.find("ProductName");
    auto version = info->strings.find("ProductVersion");
    // Each iterator is compared with end() before it is used, so the order of these tests matters.
    if (name == info->strings.end() || name->second != kProductName || version == info->strings.end() ||
        format::compareVersions(version->second, format::kEngineVersion) != 0)
        return "is not the Palisade Setup engine " + std::string(format::kEngineVersion) +
               " (its version information names the product " + said(*info, "ProductName") + ", version " +
               said(*info, "ProductVersion") + ")";
    return std::nullopt;
}
