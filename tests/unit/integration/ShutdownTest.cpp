/*
 * Checks how a shutdown kind and its option bits become a ShutdownRequest, how failing Shutdown
 * calls report their error, and how long a privilege stays enabled. Two value tables drive
 * ShutdownRequestFor, which takes the system version as an argument, so the rows do not depend on
 * the machine that runs them. Shutdown itself is called only with arguments or on a system where
 * it is expected to fail. The privilege tests compare what TokenPrivilege reports with the process
 * token, read independently.
 */
#include "integration/Shutdown.h"
#include "integration/TokenPrivilege.h"

#include "core/Win32.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fields other than these two stay zero, so a row can differ from another only by platform and
// major version.
OsVersionRecord System(std::uint32_t platform, std::uint32_t major)
{
    OsVersionRecord os = {};
    os.platformId = platform;
    os.major = major;
    return os;
}

struct SessionCase {
    int kind;
    unsigned options;
    std::uint32_t platform;
    std::uint32_t major;
    unsigned flags;
};

class SessionKinds : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionKinds, EndTheSessionWithTheirFlags)
{
    const SessionCase& c = GetParam();
    const ShutdownRequest request = ShutdownRequestFor(c.kind, c.options, System(c.platform, c.major));
    EXPECT_EQ(request.method, ShutdownRequest::EndSession);
    EXPECT_EQ(request.exitFlags, c.flags);
}

// Option bit 0 replaces flag 0x10 with 0x04; bit 1 changes nothing here, as the row with options 3
// shows. Kind 6 gives 0x40 on NT with major version 6 or 10, but on NT 5, or on Windows 9x even
// with major 6, it gives 0x02, the same as kind 2.
INSTANTIATE_TEST_SUITE_P(Table, SessionKinds,
                         ::testing::Values(SessionCase{0, 0, kPlatformNt, 6, 0x01 | 0x10},
                                           SessionCase{0, 1, kPlatformNt, 6, 0x01 | 0x04},
                                           SessionCase{1, 0, kPlatformNt, 6, 0x08 | 0x10},
                                           SessionCase{1, 1, kPlatformNt, 6, 0x08 | 0x04},
                                           SessionCase{2, 0, kPlatformNt, 6, 0x02 | 0x10},
                                           SessionCase{2, 3, kPlatformNt, 6, 0x02 | 0x04},
                                           SessionCase{3, 0, kPlatformNt, 6, 0x00 | 0x10},
                                           SessionCase{3, 1, kPlatformNt, 6, 0x00 | 0x04},
                                           SessionCase{6, 0, kPlatformNt, 6, 0x40 | 0x10},
                                           SessionCase{6, 1, kPlatformNt, 10, 0x40 | 0x04},
                                           SessionCase{6, 0, kPlatformNt, 5, 0x02 | 0x10},
                                           SessionCase{6, 0, kPlatformWindows9x, 6, 0x02 | 0x10}));

struct SuspendCase {
    int kind;
    unsigned options;
    bool hibernate;
    bool force;
    bool disableWakeEvents;
};

class SuspendKinds : public ::testing::TestWithParam<SuspendCase> {};

TEST_P(SuspendKinds, PassTheirOptionsToSetSuspendState)
{
    const SuspendCase& c = GetParam();
    const ShutdownRequest request = ShutdownRequestFor(c.kind, c.options, System(kPlatformNt, 6));
    EXPECT_EQ(request.method, ShutdownRequest::SuspendState);
    EXPECT_EQ(request.hibernate, c.hibernate);
    EXPECT_EQ(request.force, c.force);
    EXPECT_EQ(request.disableWakeEvents, c.disableWakeEvents);
}

// The kind decides hibernate (4 no, 5 yes), option bit 0 decides force and bit 1
// disableWakeEvents, so kind 5 with options 3 sets all three.
INSTANTIATE_TEST_SUITE_P(Table, SuspendKinds,
                         ::testing::Values(SuspendCase{4, 0, false, false, false},
                                           SuspendCase{4, 1, false, true, false},
                                           SuspendCase{4, 2, false, false, true},
                                           SuspendCase{5, 3, true, true, true},
                                           SuspendCase{5, 0, true, false, false}));

TEST(Shutdown, OtherKindsFailWithoutAskingTheSystem)
{
    // The tables above use kinds 0 to 6, so -1 and 7 are the nearest values outside them.
    for (int kind : {-1, 7, 100}) {
        EXPECT_EQ(ShutdownRequestFor(kind, 0, System(kPlatformNt, 6)).method, ShutdownRequest::Unsupported);
        // Clears the thread's error code, so that a leftover value cannot satisfy the check below.
        SetLastError(0);
        EXPECT_FALSE(Shutdown(kind, 0, 0x80040002));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

// Run by the test "SuspendWithoutPowerLibrary" with powrprof.dll made
// absent; elsewhere the library is there and the case does not arise.
TEST(Shutdown, SuspendWithoutSetSuspendStateFailsWithError120)
{
    HMODULE power = LoadLibraryW(L"powrprof.dll");
    if (power) {
        // Gives back the reference taken by the probe, so that the probe does not keep the library
        // loaded for later tests.
        FreeLibrary(power);
        GTEST_SKIP() << "powrprof.dll is present";
    }
    for (int kind : {ShutdownSuspend, ShutdownHibernate}) {
        SetLastError(0);
        EXPECT_FALSE(Shutdown(kind, 0, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
    }
}

// The attributes of one privilege in the process token, read with the
// system's own calls.
DWORD PrivilegeAttributes(const wchar_t* name)
{
    // The result 0xFFFFFFFF means that the token could not be read or does not hold the privilege.
    // It has all bits set, so a caller must rule it out before testing a single bit.
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return 0xFFFFFFFF;
    LUID luid;
    LookupPrivilegeValueW(nullptr, name, &luid);
    DWORD size = 0;
    // Without a buffer this call fails but stores the needed byte count in size, which the second
    // call relies on.
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    DWORD attributes = 0xFFFFFFFF;
    if (GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
        const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i)
            if (privileges->Privileges[i].Luid.LowPart == luid.LowPart &&
                privileges->Privileges[i].Luid.HighPart == luid.HighPart)
                attributes = privileges->Privileges[i].Attributes;
    }
    CloseHandle(token);
    return attributes;
}

TEST(TokenPrivilege, ShutdownPrivilegeIsEnabledOnlyWhileHeld)
{
    const wchar_t* name = L"SeShutdownPrivilege";
    // Fatal on purpose: the all-ones result would pass for an enabled privilege in the bit tests
    // below.
    ASSERT_NE(PrivilegeAttributes(name), 0xFFFFFFFF) << "the token lacks the privilege";
    EXPECT_FALSE(PrivilegeAttributes(name) & SE_PRIVILEGE_ENABLED);
    {
        // The inner scope ends this object's lifetime, so its destructor has run before the last
        // check reads the token again.
        TokenPrivilege privilege(name);
        EXPECT_TRUE(privilege.Enabled());
        EXPECT_TRUE(PrivilegeAttributes(name) & SE_PRIVILEGE_ENABLED);
    }
    EXPECT_FALSE(PrivilegeAttributes(name) & SE_PRIVILEGE_ENABLED);
}

TEST(TokenPrivilege, UnknownPrivilegeIsNotEnabled)
{
    TokenPrivilege privilege(L"SeNoSuchPrivilege");
    EXPECT_FALSE(privilege.Enabled());
}

}  // namespace
