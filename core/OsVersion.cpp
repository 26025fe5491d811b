/*
 * Collects the system's version, edition number and bitness into one record on first use and
 * answers later questions from it. ReadVersion has to run first, because its major version decides
 * whether the other two queries are made. A failed query leaves its fields at zero.
 */
#include "core/OsVersion.h"

#include <cstring>

#include "core/Kernel32Function.h"

namespace {

using GetProductInfoFunction = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, PDWORD);
using GetNativeSystemInfoFunction = void(WINAPI*)(LPSYSTEM_INFO);

void ReadVersion(OsVersionRecord& record)
{
    OSVERSIONINFOEXA info = {};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    // The extended form is asked for first. If the system refuses it, the basic size is tried with
    // a cleared structure, so suite mask and product type stay zero.
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) {
        info = {};
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)))
            return;
    }
    record.size = info.dwOSVersionInfoSize;
    record.major = info.dwMajorVersion;
    record.minor = info.dwMinorVersion;
    record.build = info.dwBuildNumber;
    record.platformId = info.dwPlatformId;
    std::memcpy(record.servicePack, info.szCSDVersion, sizeof(record.servicePack));
    record.servicePack[sizeof(record.servicePack) - 1] = 0;
    record.servicePackMajor = info.wServicePackMajor;
    record.servicePackMinor = info.wServicePackMinor;
    record.suiteMask = info.wSuiteMask;
    record.productType = info.wProductType;
}

void ReadProductNumber(OsVersionRecord& record)
{
    // Looked up at run time, since a direct import would keep the program from loading on a
    // Windows without this function.
    auto getProductInfo = Kernel32Function<GetProductInfoFunction>("GetProductInfo");
    DWORD product = 0;
    if (getProductInfo && getProductInfo(record.major, record.minor, record.servicePackMajor,
                                         record.servicePackMinor, &product))
        record.productNumber = product;
}

void ReadBitness(OsVersionRecord& record)
{
    // GetSystemInfo would report a 32-bit processor to a 32-bit process on x64 Windows; the native
    // call does not.
    auto getNativeSystemInfo = Kernel32Function<GetNativeSystemInfoFunction>("GetNativeSystemInfo");
    if (!getNativeSystemInfo)
        return;
    SYSTEM_INFO info = {};
    getNativeSystemInfo(&info);
    record.is64Bit = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64 ||
                     info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
}

OsVersionRecord ReadOsVersion()
{
    OsVersionRecord record = {};
    ReadVersion(record);
    if (record.major > 5)
        ReadProductNumber(record);
    if (record.major > 4)
        ReadBitness(record);
    return record;
}

}  // namespace

const OsVersionRecord& OsVersion()
{
    // Initialised once, even with several threads, and kept until the process ends, so callers may
    // hold on to the reference.
    static const OsVersionRecord record = ReadOsVersion();
    return record;
}

bool IsNtFamily()
{
    return OsVersion().platformId == kPlatformNt;
}

bool Is64BitWindows()
{
    return OsVersion().is64Bit;
}

const char* BitsText()
{
    return Is64BitWindows() ? "64" : "32";
}

const wchar_t* BitsTextW()
{
    return Is64BitWindows() ? L"64" : L"32";
}
