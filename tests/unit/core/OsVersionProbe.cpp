// Prints what the engine sees of the running system, one fact per line, for
// the test that switches the Wine prefix between Windows versions.
#include <cstdio>

#include "core/OsDescription.h"
#include "core/OsVersion.h"

int main()
{
    const OsVersionRecord& version = OsVersion();
    std::printf("version=%u.%u\n", version.major, version.minor);
    std::printf("description=%s\n", OsDescription().Data());
    std::printf("without-service-pack=%s\n", OsDescription(OsOmitServicePack).Data());
    std::printf("without-edition=%s\n", OsDescription(OsOmitEdition).Data());
    std::printf("name=%s\n", OsDescription(OsOmitServicePack | OsOmitEdition).Data());
    std::printf("family=0x%X\n", OsFamilyBit());
    std::printf("bits=%s\n", BitsText());
    return 0;
}
