// The release registry of the allocator, as releasers change it while a
// release cycle walks it.
#include "core/Allocator.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Sixteen bytes short of 4 GiB, more than a 32-bit address space can supply, so the request fails
// and the allocator turns to its releasers.
constexpr std::size_t kImpossible = 0xFFFFFFF0u;

// Releases nothing; runs an action on every call.
class ScriptedReleaser final : public MemoryReleaser {
public:
    bool ReleaseMemory() override
    {
        // Counted before the action runs, so a call that unregisters its own releaser is still
        // recorded.
        ++calls;
        if (action)
            action();
        return false;
    }
    int calls = 0;
    std::function<void()> action;
};

// One release cycle: the request fails and nothing is released.
void RunOneReleaseCycle()
{
    ASSERT_EQ(CoreTryRealloc(nullptr, kImpossible), nullptr);
}

}  // namespace

// The registry shrinks under the walk when self leaves in the first cycle. The releaser behind it
// must not be skipped, so after is called in both cycles.
TEST(ReleaseRegistryTest, AReleaserMayUnregisterItselfWhileItRuns)
{
    ScriptedReleaser self, after;
    self.action = [&] { UnregisterReleaser(&self); };
    RegisterReleaser(&self);
    RegisterReleaser(&after);
    RunOneReleaseCycle();
    RunOneReleaseCycle();
    UnregisterReleaser(&after);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(after.calls, 2);
}

TEST(ReleaseRegistryTest, AReleaserUnregisteredByAnotherIsNotCalledAgain)
{
    // The registry is given pointers to these locals, so they have to be unregistered before the
    // test returns.
    ScriptedReleaser first, second;
    first.action = [&] { UnregisterReleaser(&second); };
    RegisterReleaser(&first);
    RegisterReleaser(&second);
    RunOneReleaseCycle();
    UnregisterReleaser(&first);
    RunOneReleaseCycle();
    EXPECT_EQ(first.calls, 1);
    // Zero calls needs first to run before second, in the order of registration, and the removal
    // to take effect within the same cycle.
    EXPECT_EQ(second.calls, 0);
}

TEST(ReleaseRegistryTest, AReleaserRegisteredDuringACycleTakesPartLater)
{
    ScriptedReleaser registering, added;
    registering.action = [&] { RegisterReleaser(&added); };
    RegisterReleaser(&registering);
    RunOneReleaseCycle();
    UnregisterReleaser(&registering);
    RunOneReleaseCycle();
    UnregisterReleaser(&added);
    RunOneReleaseCycle();
    EXPECT_EQ(registering.calls, 1);
    // The second cycle must reach added; whether the first one already does is left open, hence
    // one or two calls.
    EXPECT_GE(added.calls, 1);
    EXPECT_LE(added.calls, 2);
}

TEST(ReleaseRegistryTest, RegisteringTwiceKeepsOneEntryAndTheRegistryHasNoFixedLimit)
{
    // Sized once and never resized, because the registered addresses point into the vector.
    std::vector<ScriptedReleaser> releasers(200);
    for (ScriptedReleaser& releaser : releasers) {
        RegisterReleaser(&releaser);
        RegisterReleaser(&releaser);
    }
    RunOneReleaseCycle();
    for (ScriptedReleaser& releaser : releasers) {
        UnregisterReleaser(&releaser);
        EXPECT_EQ(releaser.calls, 1);
    }
    RunOneReleaseCycle();
    // Still 1 after another cycle: a single unregistration undid both registrations.
    EXPECT_EQ(releasers.front().calls, 1);
}
