/*
 * Exercises DynamicLibrary, the wrapper that loads a DLL and looks up its functions. A subclass
 * names its file through FileName, and LazyProc loads that file when a function is first asked
 * for, while Load takes a name and flags directly and Proc and Procs work only on what is already
 * loaded. The tests use DLLs that come with Windows, plus one name that does not exist.
 */
#include "core/DynamicLibrary.h"

#include <gtest/gtest.h>

namespace {

// This DLL is present in each Win32 process, so its load can be relied on and its addresses can be
// compared with those the test is linked against.
class Kernel32 final : public DynamicLibrary {
public:
    using DynamicLibrary::DynamicLibrary;
    const wchar_t* FileName() const override { return L"kernel32.dll"; }
};

// Loading by this name fails, so a call that still succeeds shows that it did not try to load.
class MissingLibrary final : public DynamicLibrary {
public:
    const wchar_t* FileName() const override { return L"palisade-no-such-library.dll"; }
};

using TickCountFunction = DWORD(WINAPI*)();

TEST(DynamicLibrary, LazyProcLoadsTheLibraryOnFirstUse)
{
    Kernel32 kernel32;
    EXPECT_FALSE(kernel32.IsLoaded());
    TickCountFunction tickCount = nullptr;
    ASSERT_TRUE(kernel32.LazyProc("GetTickCount", tickCount));
    EXPECT_TRUE(kernel32.IsLoaded());
    // Both sides are cast to void* so that the addresses themselves are compared.
    EXPECT_EQ(reinterpret_cast<void*>(&GetTickCount), reinterpret_cast<void*>(tickCount));
}

// A pointer that is already set is taken as resolved: the call returns true and leaves the library
// unloaded. Once the pointer is cleared, the same call has to load, and fails.
TEST(DynamicLibrary, LazyProcKeepsAPointerThatIsAlreadySet)
{
    MissingLibrary missing;
    void* pointer = reinterpret_cast<void*>(&GetTickCount);
    EXPECT_TRUE(missing.LazyProc("GetTickCount", &pointer));
    EXPECT_FALSE(missing.IsLoaded());
    pointer = nullptr;
    EXPECT_FALSE(missing.LazyProc("GetTickCount", &pointer));
    EXPECT_EQ(nullptr, pointer);
}

// Proc does not load by itself, unlike LazyProc. On failure it clears the pointer, so a stale
// address cannot be called by mistake.
TEST(DynamicLibrary, ProcFailsForMissingFunctionsAndWhenNothingIsLoaded)
{
    Kernel32 kernel32;
    void* pointer = reinterpret_cast<void*>(&GetTickCount);
    EXPECT_FALSE(kernel32.Proc("GetTickCount", &pointer));
    EXPECT_EQ(nullptr, pointer);
    ASSERT_TRUE(kernel32.Load(L"kernel32.dll", 0));
    EXPECT_FALSE(kernel32.Proc("PalisadeNoSuchFunction", &pointer));
    EXPECT_EQ(nullptr, pointer);
    EXPECT_TRUE(kernel32.Proc("GetTickCount", &pointer));
}

// The table ends at the entry with a null name. An optional function that is absent is set to null
// and does not spoil the result. A required one makes the result false, yet the entries after it
// are still filled in.
TEST(DynamicLibrary, ProcsFillsTheWholeTable)
{
    Kernel32 kernel32;
    ASSERT_TRUE(kernel32.Load(L"kernel32.dll", 0));
    void* tickCount = nullptr;
    // Starts with a non-null address so that the later check proves the entry was cleared.
    void* missingOptional = &tickCount;
    void* sleep = nullptr;
    const LibraryProc optionalMissing[] = {
        {"GetTickCount", &tickCount, false},
        {"PalisadeNoSuchFunction", &missingOptional, true},
        {"Sleep", &sleep, false},
        {nullptr, nullptr, false},
    };
    EXPECT_TRUE(kernel32.Procs(optionalMissing));
    EXPECT_NE(nullptr, tickCount);
    EXPECT_EQ(nullptr, missingOptional);
    EXPECT_NE(nullptr, sleep);

    void* missingRequired = nullptr;
    // Emptied again, or the address from the first table would satisfy the last check.
    sleep = nullptr;
    const LibraryProc requiredMissing[] = {
        {"PalisadeNoSuchFunction", &missingRequired, false},
        {"Sleep", &sleep, false},
        {nullptr, nullptr, false},
    };
    EXPECT_FALSE(kernel32.Procs(requiredMissing));
    EXPECT_NE(nullptr, sleep);
}

TEST(DynamicLibrary, LoadsFromTheSystemFolder)
{
    Kernel32 kernel32;
    ASSERT_TRUE(kernel32.Load(L"kernel32.dll", LibraryFromSystemFolder));
    EXPECT_EQ(GetModuleHandleW(L"kernel32.dll"), kernel32.Module());
    MissingLibrary missing;
    EXPECT_FALSE(missing.Load(L"palisade-no-such-library.dll", LibraryFromSystemFolder));
}

// With the flag, a second Load returns true and keeps the first module even though another file is
// named, so true does not mean that user32 was loaded. Without the flag the new module takes its
// place.
TEST(DynamicLibrary, KeepLoadedLeavesTheLoadedModule)
{
    Kernel32 library;
    ASSERT_TRUE(library.Load(L"kernel32.dll", 0));
    const HMODULE kernel32 = library.Module();
    EXPECT_TRUE(library.Load(L"user32.dll", LibraryKeepLoaded));
    EXPECT_EQ(kernel32, library.Module());
    EXPECT_TRUE(library.Load(L"user32.dll", 0));
    EXPECT_EQ(GetModuleHandleW(L"user32.dll"), library.Module());
}

class RichEdit final : public DynamicLibrary {
public:
    using DynamicLibrary::DynamicLibrary;
    const wchar_t* FileName() const override { return L"riched20.dll"; }
};

TEST(DynamicLibrary, ImageResourceRunsNoCode)
{
    // Needs a DLL that nothing in the process has loaded yet; otherwise the later null check could
    // say nothing about this load.
    ASSERT_EQ(nullptr, GetModuleHandleW(L"riched20.dll"));
    RichEdit richEdit(LibraryImageResource | LibraryFromSystemFolder);
    void* pointer = nullptr;
    // The load itself works but no function can be resolved, so the call returns false while the
    // library counts as loaded.
    EXPECT_FALSE(richEdit.LazyProc("CreateTextServices", &pointer));
    ASSERT_TRUE(richEdit.IsLoaded());
    EXPECT_EQ(nullptr, GetModuleHandleW(L"riched20.dll"));
    // Resources can be read from the handle all the same, which is what such a load is for.
    EXPECT_NE(nullptr, FindResourceW(richEdit.Module(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16)));

    // An ordinary load finds the same function, so the failure above came from the flag and not
    // from the name.
    RichEdit loaded;
    EXPECT_TRUE(loaded.LazyProc("CreateTextServices", &pointer));
}

// True means that a module was held and released. A second call finds nothing and returns false.
TEST(DynamicLibrary, FreeReportsWhetherAModuleWasLoaded)
{
    Kernel32 kernel32;
    EXPECT_FALSE(kernel32.Free());
    ASSERT_TRUE(kernel32.Load(L"kernel32.dll", 0));
    EXPECT_TRUE(kernel32.Free());
    EXPECT_FALSE(kernel32.IsLoaded());
    EXPECT_FALSE(kernel32.Free());
}

}  // namespace
