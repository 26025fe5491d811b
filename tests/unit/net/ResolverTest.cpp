/*
 * Checks name resolution without any network, from ResolveHost and ResolveHostSystem down to the
 * two caches beneath them. The Resolver fixture swaps the system lookup for AskScripted, which
 * answers from the fixture's ScriptedLookup and counts the questions, so a test can tell a cached
 * answer from a fresh one. The cache tests at the end build their own cache objects and move a
 * fake clock by hand.
 */
#include "net/DnsResolver.h"
#include "net/NameCache.h"
#include "net/NegativeNameCache.h"
#include "net/SystemResolver.h"

#include <gtest/gtest.h>
#include <winsock2.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// The system's lookup as the tests script it: names it knows, names it
// fails with a code, and a count of the questions per name.
struct ScriptedLookup {
    std::map<std::string, IP_Address> known;
    std::map<std::string, int> failures;
    std::map<std::string, int> asked;
    // Reported with each successful answer; a test changes it to play an answer that is not IPv4.
    int family = AF_INET;
};

// The lookup function has no parameter for user data, so it reaches the running fixture through
// this pointer, which is null outside a Resolver test.
ScriptedLookup* scripted = nullptr;

// Counts before it decides, so failed questions are counted too. A scripted failure wins over a
// known address, and a name in neither map is reported as not found.
int AskScripted(const char* name, HostAnswer& answer)
{
    ++scripted->asked[name];
    const auto failure = scripted->failures.find(name);
    if (failure != scripted->failures.end())
        return failure->second;
    const auto hit = scripted->known.find(name);
    if (hit == scripted->known.end())
        return WSAHOST_NOT_FOUND;
    answer.family = scripted->family;
    answer.length = 4;
    std::memcpy(answer.address, hit->second.bytes, 4);
    return 0;
}

class Resolver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the lookup is swapped in and cleared after it is swapped out, so AskScripted
        // never meets a null pointer.
        scripted = &lookup_;
        previous_ = ReplaceSystemHostLookup(AskScripted);
    }
    void TearDown() override
    {
        ReplaceSystemHostLookup(previous_);
        scripted = nullptr;
    }

    // A name of the test's own, so that the process-wide caches hold
    // nothing of it from another test.
    std::string Name(const char* stem) const
    {
        // In NoCacheStoreLeavesTheCacheAlone, "passing" becomes
        // "passing.NoCacheStoreLeavesTheCacheAlone.test".
        return std::string(stem) + "." + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               ".test";
    }

    ScriptedLookup lookup_;
    SystemHostLookup previous_ = nullptr;
};

TEST_F(Resolver, LocalhostAndLiteralAddressesNeedNoLookup)
{
    IP_Address out;
    EXPECT_EQ(ResolveHost(String("LocalHost"), out), ResolveSucceeded);
    EXPECT_EQ(out, (IP_Address{{127, 0, 0, 1}}));
    EXPECT_EQ(ResolveHost(String("10.1.2.3"), out), ResolveSucceeded);
    EXPECT_EQ(out, (IP_Address{{10, 1, 2, 3}}));
    EXPECT_EQ(ResolveHostSystem(String("192.168.0.9"), out), 0);
    EXPECT_EQ(out, (IP_Address{{192, 168, 0, 9}}));
    EXPECT_TRUE(lookup_.asked.empty());
}

// The two functions speak different codes: ResolveHostSystem returns the Winsock error,
// ResolveHost its own result.
TEST_F(Resolver, AnEmptyNameFailsWith10022)
{
    IP_Address out;
    EXPECT_EQ(ResolveHostSystem(String(), out), WSAEINVAL);
    EXPECT_EQ(ResolveHost(String(), out), ResolveNoAddress);
}

TEST_F(Resolver, ANameThatFailedWith11004IsNotAskedAgainWithinAMinute)
{
    const std::string name = Name("Missing");
    lookup_.failures[name] = WSANO_DATA;
    String upper(name.c_str());
    upper.ToUpperAscii();
    IP_Address out;
    EXPECT_EQ(ResolveHostSystem(String(name.c_str()), out), WSANO_DATA);
    EXPECT_EQ(ResolveHostSystem(String(name.c_str()), out), WSANO_DATA);
    // The script does not know the upper-case spelling and would answer WSAHOST_NOT_FOUND. Getting
    // WSANO_DATA shows that the remembered failure matches in any case.
    EXPECT_EQ(ResolveHostSystem(upper, out), WSANO_DATA);
    EXPECT_EQ(lookup_.asked[name], 1);
}

// WSAHOST_NOT_FOUND is not remembered, so each call asks the system again.
TEST_F(Resolver, OtherFailuresAreAskedAgain)
{
    const std::string name = Name("unknown");
    IP_Address out;
    EXPECT_EQ(ResolveHostSystem(String(name.c_str()), out), WSAHOST_NOT_FOUND);
    EXPECT_EQ(ResolveHostSystem(String(name.c_str()), out), WSAHOST_NOT_FOUND);
    EXPECT_EQ(lookup_.asked[name], 2);
}

// The address has four bytes and would fit, yet the family decides, and out must stay empty.
TEST_F(Resolver, AnAnswerOfAnotherFamilyFailsWith10046)
{
    const std::string name = Name("six");
    lookup_.known[name] = IP_Address{{1, 2, 3, 4}};
    lookup_.family = 23;
    IP_Address out;
    EXPECT_EQ(ResolveHostSystem(String(name.c_str()), out), WSAEPFNOSUPPORT);
    EXPECT_TRUE(out.IsNone());
}

TEST_F(Resolver, ANameThatResolvedOnceStillResolvesFromTheCacheWhenTheSystemFails)
{
    const std::string name = Name("flaky");
    lookup_.known[name] = IP_Address{{10, 9, 8, 7}};
    IP_Address out;
    ASSERT_EQ(ResolveHost(String(name.c_str()), out), ResolveSucceeded);
    lookup_.known.clear();
    // Cleared so that the address checked below can come from nowhere but the cache.
    out = IP_Address{};
    EXPECT_EQ(ResolveHost(String(name.c_str()), out), ResolveSucceeded);
    EXPECT_EQ(out, (IP_Address{{10, 9, 8, 7}}));
    EXPECT_EQ(ResolveHost(String(name.c_str()), out, ResolveNoCacheFallback), ResolveNoAddress);
    // Three calls, three questions: the system is asked first each time, and the cache steps in
    // after a failure unless the flag forbids it.
    EXPECT_EQ(lookup_.asked[name], 3);
}

TEST_F(Resolver, NoCacheStoreLeavesTheCacheAlone)
{
    const std::string name = Name("passing");
    lookup_.known[name] = IP_Address{{10, 0, 0, 5}};
    IP_Address out;
    ASSERT_EQ(ResolveHost(String(name.c_str()), out, ResolveNoCacheStore), ResolveSucceeded);
    // Passing true accepts an entry of any age, so a miss means that nothing was stored.
    EXPECT_FALSE(CacheLookup(String(name.c_str()), out, true));
}

TEST_F(Resolver, ANameOf99CharactersIsResolvedButNeverCached)
{
    // Name("") has 49 characters here, so 50 x's make 99 and 49 y's make 98, the longest name the
    // cache takes. The test's own name must stay short enough for the unsigned subtraction not to
    // wrap.
    const std::string longName = std::string(99 - Name("").size(), 'x') + Name("");
    const std::string cachedName = std::string(98 - Name("").size(), 'y') + Name("");
    ASSERT_EQ(longName.size(), 99u);
    lookup_.known[longName] = IP_Address{{10, 0, 0, 99}};
    lookup_.known[cachedName] = IP_Address{{10, 0, 0, 98}};
    IP_Address out;
    EXPECT_EQ(ResolveHost(String(longName.c_str()), out), ResolveSucceeded);
    EXPECT_EQ(out, (IP_Address{{10, 0, 0, 99}}));
    EXPECT_FALSE(CacheLookup(String(longName.c_str()), out, true));
    EXPECT_EQ(ResolveHost(String(cachedName.c_str()), out), ResolveSucceeded);
    EXPECT_TRUE(CacheLookup(String(cachedName.c_str()), out, true));
}

// Each label is converted on its own, while the plain "test" stays. The single question shows that
// the UTF-8 spelling is not tried as well.
TEST_F(Resolver, AnInternationalisedNameIsAskedInItsAsciiForm)
{
    lookup_.known["xn--caf-dma.xn--1lqs71d.test"] = IP_Address{{10, 3, 3, 3}};
    IP_Address out;
    EXPECT_EQ(ResolveHost(String("caf\xC3\xA9.\xE6\x9D\xB1\xE4\xBA\xAC.test"), out), ResolveSucceeded);
    EXPECT_EQ(out, (IP_Address{{10, 3, 3, 3}}));
    EXPECT_EQ(lookup_.asked.size(), 1u);
}

// The caches on a clock of the test's own.
std::uint32_t fakeTick = 0;
// Read by NegativeNameCache, whereas NameCache counts in fakeTick.
DateTime fakeNow;

std::uint32_t FakeTicks()
{
    return fakeTick;
}

DateTime FakeNow()
{
    return fakeNow;
}

String CacheName(int i)
{
    return String::Formatted("host%d.example", i);
}

TEST(NameCache, KeepsTwoThousandFiveHundredNamesAndDropsTheLeastRecentlyUsed)
{
    NameCache cache(FakeTicks);
    // The index is spread over two bytes because it outgrows one: 300 is stored as 10.0.1.44.
    for (int i = 0; i < kNameCacheSize; ++i)
        cache.Store(CacheName(i),
                    IP_Address{{10, 0, static_cast<unsigned char>(i >> 8), static_cast<unsigned char>(i)}});
    EXPECT_EQ(cache.Count(), kNameCacheSize);
    IP_Address out;
    // Using the oldest makes the second oldest the one to go.
    ASSERT_TRUE(cache.Lookup(CacheName(0), out, true));
    cache.Store(String("newcomer.example"), IP_Address{{10, 1, 1, 1}});
    EXPECT_EQ(cache.Count(), kNameCacheSize);
    EXPECT_TRUE(cache.Lookup(CacheName(0), out, true));
    EXPECT_EQ(out, (IP_Address{{10, 0, 0, 0}}));
    // host1 became the oldest once host0 had been used, so the newcomer took its place.
    EXPECT_FALSE(cache.Lookup(CacheName(1), out, true));
    EXPECT_TRUE(cache.Lookup(CacheName(2), out, true));
    EXPECT_TRUE(cache.Lookup(String("NEWCOMER.example"), out, true));
}

TEST(NameCache, WithoutAnyAgeOnlyEntriesYoungerThanAnHourCount)
{
    NameCache cache(FakeTicks);
    fakeTick = 0xFFFFF000u;  // the hour runs across the wrap of the tick count
    cache.Store(String("aging.example"), IP_Address{{10, 2, 2, 2}});
    IP_Address out;
    // From 0xFFFFF000 the count wraps after 4096 ticks and ends at 3595903. The age still comes
    // out as 3599999 if it is taken as an unsigned difference, one tick short of the hour.
    fakeTick += 3599999;
    EXPECT_TRUE(cache.Lookup(String("aging.example"), out, false));
    fakeTick += 1;
    EXPECT_FALSE(cache.Lookup(String("aging.example"), out, false));
    // The entry that was too old a moment ago is still held, so a caller who accepts any age gets
    // it.
    EXPECT_TRUE(cache.Lookup(String("aging.example"), out, true));
}

// An all-zero address means none and would be worthless as an answer; 99 characters is one more
// than the cache takes.
TEST(NameCache, StoresNoAllZeroAddressAndNoOverlongName)
{
    NameCache cache(FakeTicks);
    cache.Store(String("zero.example"), IP_Address{});
    cache.Store(String(std::string(99, 'z').c_str()), IP_Address{{1, 1, 1, 1}});
    EXPECT_EQ(cache.Count(), 0);
}

TEST(NegativeNameCache, ForgetsAFailureAfterSixtySeconds)
{
    NegativeNameCache cache(FakeNow);
    fakeNow.SetDate(5, 17, 2024);
    fakeNow.SetTime(10, 0, 0);
    cache.Add(String("gone.example"));
    // Exactly sixty seconds still count; the sixty-first ends it.
    fakeNow.SetTime(10, 1, 0);
    EXPECT_TRUE(cache.Contains(String("gone.example")));
    fakeNow.SetTime(10, 1, 1);
    EXPECT_FALSE(cache.Contains(String("gone.example")));
    // The expired entry is removed, not just passed over.
    EXPECT_EQ(cache.Count(), 0);
}

}  // namespace
