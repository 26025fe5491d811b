// The human-readable name of the running system ("Windows 10 Professional
// x64") and its family bit for the installer's supported-system settings.
#pragma once

#include <cstdint>

#include "core/OsVersion.h"
#include "core/String.h"

constexpr int OsOmitServicePack = 0x1;
constexpr int OsOmitEdition = 0x2;

// The system metrics that name editions of Windows XP and Server 2003.
struct OsEditionMetrics {
    bool mediaCenter;
    bool starter;
    bool tabletPc;
    bool serverR2;
};

OsEditionMetrics CurrentOsEditionMetrics();

// The description of any version record; options are OsOmit... bits.
String DescribeOs(const OsVersionRecord& version, const OsEditionMetrics& metrics, int options);

// The description of the running system.
String OsDescription(int options = 0);

// Family bits; the running system has exactly one.
constexpr std::uint32_t OsFamilyOther = 0x1;
constexpr std::uint32_t OsFamilyWin32s = 0x2;
constexpr std::uint32_t OsFamily95 = 0x4;
constexpr std::uint32_t OsFamily98 = 0x8;
constexpr std::uint32_t OsFamilyMe = 0x10;
constexpr std::uint32_t OsFamilyNt3 = 0x20;
constexpr std::uint32_t OsFamilyNt4 = 0x40;
constexpr std::uint32_t OsFamily2000 = 0x80;
constexpr std::uint32_t OsFamilyXp = 0x100;
constexpr std::uint32_t OsFamilyServer2003 = 0x200;
constexpr std::uint32_t OsFamilyVista = 0x400;
constexpr std::uint32_t OsFamilyServer2008 = 0x800;
constexpr std::uint32_t OsFamily7 = 0x1000;
constexpr std::uint32_t OsFamily8 = 0x2000;
constexpr std::uint32_t OsFamilyServer2012 = 0x4000;
constexpr std::uint32_t OsFamily10 = 0x8000;
constexpr std::uint32_t OsFamilyServer2016 = 0x10000;

std::uint32_t OsFamilyBitOf(const OsVersionRecord& version);
std::uint32_t OsFamilyBit();
