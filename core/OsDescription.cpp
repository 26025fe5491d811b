/*
 * Turns a version record into a readable system name and, separately, into a single family bit.
 * Description starts its text with the word Windows, then adds version name, edition, bitness and
 * service pack in that order, each step appending to the same string. The family functions test
 * the same version fields on their own, so a newly supported version has to be entered in both
 * places. OsDescription and OsFamilyBit feed in the cached record of the running system.
 */
#include "core/OsDescription.h"

#include "core/Win32.h"

namespace {

// Edition texts by GetProductInfo number; the gaps add nothing.
const char* const kEditionTexts[] = {
    nullptr,
    " Ultimate",
    " Home Basic",
    " Home Premium",
    " Enterprise",
    " Home Basic N",
    " Business",
    " Server Standard",
    " Datacenter",
    " Small Business Server",
    " Enterprise",
    " Starter",
    " Datacenter (core)",
    " Server Standard (core)",
    " Enterprise (core)",
    " Enterprise for Itanium",
    " Business N",
    " Web Server",
    " Cluster Server",
    nullptr,
    " Storage Server Express",
    " Storage Server Standard",
    " Storage Server Workgroup",
    " Storage Server Enterprise",
    " for Windows Essential Server Solutions",
    " Small Business Server Premium",
    " Home Premium N",
    " Enterprise N",
    " Ultimate N",
    " Web Server (core)",
    " Essential Business Server Management Server",
    " Essential Business Server Security Server",
    " Essential Business Server Messaging Server",
    " Server Foundation",
    nullptr,
    " for Windows Essential Server Solutions (without Hyper-V)",
    " Server Standard (without Hyper-V)",
    " Server Datacenter (without Hyper-V)",
    " Server Enterprise (without Hyper-V)",
    " Server Datacenter (without Hyper-V) (core)",
    " Server Standard (without Hyper-V) (core)",
    " Server Enterprise (without Hyper-V) (core)",
    " Hyper-V Server",
    " Storage Server Express (core)",
    " Storage Server Standard (core)",
    " Storage Server Workgroup (core)",
    " Storage Server Enterprise (core)",
    " Starter N",
    " Professional",
    " Professional N",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    " MultiPoint Server",
    " MultiPoint Server (core)",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    " Small Business Server Premium (core)",
    " Cluster Server (without Hyper-V)",
};

// The product number is the index itself, so the table's order and its null gaps must stay; 48
// gives Professional. Numbers past the end give null as well, which Detail ignores.
const char* EditionText(std::uint32_t productNumber)
{
    if (productNumber >= sizeof(kEditionTexts) / sizeof(kEditionTexts[0]))
        return nullptr;
    return kEditionTexts[productNumber];
}

// Builds one description. It keeps references to the record and the metrics, so both must outlive
// it, and Build moves the text out, so it is called once per object.
class Description {
public:
    Description(const OsVersionRecord& version, const OsEditionMetrics& metrics, int options)
        : v_(version), metrics_(metrics), details_(!(options & OsOmitEdition)),
          servicePack_(!(options & OsOmitServicePack))
    {
        text_.Assign("Windows ");
    }

    String Build()
    {
        switch (v_.platformId) {
        case kPlatformWin32s:
            text_.AppendFormat("%u.%u", v_.major, v_.minor);
            break;
        case kPlatformWindows9x:
            NameWindows9x();
            break;
        // An unknown platform number is named like NT here, while OsFamilyBitOf gives it
        // OsFamilyOther.
        default:
            NameNt();
            break;
        }
        // For major version 5 the naming functions take the edition from suite bits and metrics
        // instead.
        if (v_.major > 5)
            Detail(EditionText(v_.productNumber));
        // Goes through Detail, so OsOmitEdition drops the x64 as well.
        if (v_.is64Bit)
            Detail(" x64");
        if (servicePack_) {
            // Service pack text may bring its own leading space. An empty one gets a space too,
            // which TrimRight then removes.
            if (v_.servicePack[0] != ' ')
                text_.AppendChar(' ');
            text_.Append(v_.servicePack);
        }
        text_.TrimRight(" ");
        return static_cast<String&&>(text_);
    }

private:
    bool Workstation() const { return v_.productType == kProductWorkstation; }
    bool Suite(unsigned bit) const { return (v_.suiteMask & bit) != 0; }

    // The one gate for optional text: OsOmitEdition and missing edition texts are both handled
    // here, so callers can pass null. Names that must survive OsOmitEdition go straight to text_.
    void Detail(const char* text)
    {
        if (details_ && text)
            text_.Append(text);
    }

    // The minor version separates the names: 4.0 is 95, 4.10 is 98 and 4.90 is ME. The build then
    // marks a later release, as 2222 does for 98 SE.
    void NameWindows9x()
    {
        // The low word holds the build; 9x keeps the version in the high word.
        const unsigned build = v_.build & 0xFFFF;
        if (v_.major != 4)
            text_.AppendFormat("9x %u.%u", v_.major, v_.minor);
        else if (v_.minor < 10)
            text_.Append(build == 1111 ? "95 OSR2" : "95");
        else if (v_.minor < 90)
            text_.Append(build == 2222 ? "98 SE" : "98");
        else
            text_.Append("ME");
    }

    void NameNt()
    {
        if (v_.major == 5)
            NameNt5();
        else if (v_.major == 6)
            NameNt6();
        else if (v_.major == 10 && v_.minor == 0)
            text_.Append(Workstation() ? "10" : "Server 2016");
        else
            text_.AppendFormat("NT %u.%u", v_.major, v_.minor);
    }

    void NameNt5()
    {
        switch (v_.minor) {
        case 0:
            text_.Append("2000");
            // Suite bits can be set together, so the first match decides: with both the datacenter
            // and the enterprise bit the name is Datacenter Server.
            if (Workstation())
                Detail(" Professional");
            else if (Suite(VER_SUITE_DATACENTER))
                Detail(" Datacenter Server");
            else if (Suite(VER_SUITE_ENTERPRISE))
                Detail(" Advanced Server");
            else
                Detail(" Server");
            break;
        case 1:
            text_.Append("XP");
            // These details add up rather than exclude each other: a Professional record with the
            // tablet metric reads XP Professional Tablet PC.
            Detail(Suite(VER_SUITE_PERSONAL) ? " Home" : " Professional");
            if (Suite(VER_SUITE_EMBEDDEDNT))
                Detail(" Embedded");
            if (metrics_.mediaCenter)
                Detail(" Media Center");
            if (metrics_.starter)
                Detail(" Starter");
            if (metrics_.tabletPc)
                Detail(" Tablet PC");
            break;
        case 2:
            NameNt52();
            break;
        default:
            text_.AppendFormat("NT 5.%u", v_.minor);
            break;
        }
    }

    void NameNt52()
    {
        // Version 5.2 is shared by Server 2003 and the 64-bit XP, so product type and bitness
        // decide.
        if (Workstation() && v_.is64Bit) {
            text_.Append("XP");
            Detail(" Professional");
            return;
        }
        text_.Append(Suite(VER_SUITE_STORAGE_SERVER) ? "Storage Server 2003" : "Server 2003");
        // R2 is treated as part of the name, so it skips Detail and stays under OsOmitEdition.
        if (metrics_.serverR2)
            text_.Append(" R2");
        if (Suite(VER_SUITE_DATACENTER))
            Detail(" Datacenter");
        else if (Suite(VER_SUITE_ENTERPRISE))
            Detail(" Enterprise");
        else if (Suite(VER_SUITE_BLADE))
            Detail(" Web");
        else if (Suite(VER_SUITE_COMPUTE_SERVER))
            Detail(" Compute Cluster");
    }

    // Names the version; the edition follows in Build through the product number. Only versions
    // 6.0 and 6.1 fall back to suite bits.
    void NameNt6()
    {
        switch (v_.minor) {
        case 0:
            text_.Append(Workstation() ? "Vista" : "Server 2008");
            SuiteEditionWithoutProductNumber();
            break;
        case 1:
            text_.Append(Workstation() ? "7" : "Server 2008 R2");
            SuiteEditionWithoutProductNumber();
            break;
        case 2:
            text_.Append(Workstation() ? "8" : "Server 2012");
            break;
        case 3:
            text_.Append(Workstation() ? "8.1" : "Server 2012 R2");
            break;
        case 4:
            text_.Append("10 alpha");
            break;
        default:
            text_.AppendFormat("NT 6.%u", v_.minor);
            break;
        }
    }

    // Vista, 7 and Server 2008 (R2) before GetProductInfo answered.
    void SuiteEditionWithoutProductNumber()
    {
        // With a product number Build looks up the edition text itself, and a suite text here
        // would double it.
        if (v_.productNumber != 0)
            return;
        if (Workstation()) {
            if (Suite(VER_SUITE_PERSONAL))
                Detail(" Home");
        } else if (Suite(VER_SUITE_DATACENTER)) {
            Detail(" Datacenter");
        } else if (Suite(VER_SUITE_ENTERPRISE)) {
            Detail(" Enterprise");
        }
    }

    const OsVersionRecord& v_;
    const OsEditionMetrics& metrics_;
    const bool details_;
    const bool servicePack_;
    String text_;
};

// Returns one bit for an NT record. Several versions share a bit: 6.2 and 6.3 are both OsFamily8
// or OsFamilyServer2012, and Server 2008 R2, which is 6.1, counts as OsFamilyServer2008.
std::uint32_t NtFamilyBit(const OsVersionRecord& v)
{
    const bool workstation = v.productType == kProductWorkstation;
    switch (v.major) {
    case 3:
        return OsFamilyNt3;
    case 4:
        return OsFamilyNt4;
    case 5:
        if (v.minor == 0)
            return OsFamily2000;
        if (v.minor == 1)
            return OsFamilyXp;
        if (v.minor == 2)
            return workstation ? OsFamilyXp : OsFamilyServer2003;
        return OsFamilyOther;
    case 6:
        switch (v.minor) {
        case 0:
            return workstation ? OsFamilyVista : OsFamilyServer2008;
        case 1:
            return workstation ? OsFamily7 : OsFamilyServer2008;
        case 2:
        case 3:
            return workstation ? OsFamily8 : OsFamilyServer2012;
        case 4:
            return OsFamily10;
        default:
            return OsFamilyOther;
        }
    case 10:
        if (v.minor == 0)
            return workstation ? OsFamily10 : OsFamilyServer2016;
        return OsFamilyOther;
    default:
        return OsFamilyOther;
    }
}

}  // namespace

// All four fields are bool, so the initialisers must follow the order of the struct; a swap would
// still compile.
OsEditionMetrics CurrentOsEditionMetrics()
{
    return OsEditionMetrics{GetSystemMetrics(SM_MEDIACENTER) != 0, GetSystemMetrics(SM_STARTER) != 0,
                            GetSystemMetrics(SM_TABLETPC) != 0, GetSystemMetrics(SM_SERVERR2) != 0};
}

String DescribeOs(const OsVersionRecord& version, const OsEditionMetrics& metrics, int options)
{
    return Description(version, metrics, options).Build();
}

String OsDescription(int options)
{
    return DescribeOs(OsVersion(), CurrentOsEditionMetrics(), options);
}

// Uses the same minor version bounds as NameWindows9x, 10 and 90. Each result is a single bit, so
// callers can test it against a mask of families.
std::uint32_t OsFamilyBitOf(const OsVersionRecord& v)
{
    switch (v.platformId) {
    case kPlatformWin32s:
        return OsFamilyWin32s;
    case kPlatformWindows9x:
        if (v.major != 4)
            return OsFamilyOther;
        if (v.minor < 10)
            return OsFamily95;
        return v.minor < 90 ? OsFamily98 : OsFamilyMe;
    case kPlatformNt:
        return NtFamilyBit(v);
    default:
        return OsFamilyOther;
    }
}

std::uint32_t OsFamilyBit()
{
    return OsFamilyBitOf(OsVersion());
}
