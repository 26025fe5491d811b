// Released COM servers and type libraries are unregistered before their
// files go; the counts are set here as an installation leaves them.
#include "components/ComServer.h"
#include "components/TypeLibrary.h"
#include "tests/support/ComponentFixtures.h"
#include "tests/unit/core/TestFolder.h"
#include "uninstall/SharedFileRelease.h"

namespace {

// Copies fixtures into a test folder, gives them a SharedDLLs count, registers them and then
// passes their entries to ReleaseSharedFiles. The count decides the outcome: at 1 the release
// unregisters and deletes, at 2 both file and registration stay. Counts and class registration
// live in the machine's registry, outside the test folder, so the fixture remembers the counted
// paths and clears them at the end.
constexpr const wchar_t* kSharedDlls = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Agrees to any deletion, so a file that survives a release does so because of its count and not
// because of the answer.
bool AlwaysDelete(const String&)
{
    return true;
}

class SharedComponentRelease : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Needed for tests that stop early or keep their file: values or the class key left here would
    // be seen by the next run.
    void TearDown() override
    {
        for (const String& path : paths_)
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kSharedDlls, path.DataW());
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + PALISADE_TEST_CLSID).c_str());
        TestFolder::TearDown();
    }

    // A fixture copied into the folder with a count of 1.
    String Counted(const wchar_t* fixture, const wchar_t* name)
    {
        const String path = In(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(CopyFileW(ComponentFixture(fixture).c_str(), path.DataW(), FALSE));
        const DWORD one = 1;
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, kSharedDlls, path.DataW(), REG_DWORD, &one, sizeof one);
        paths_.push_back(path);
        return path;
    }

    // The marker stands inside the quotes, directly after the path: server.dll with "^" ends in
    // server.dll^".
    static String Entry(const String& path, const char* marker)
    {
        return String::Formatted("\"%s%s\"", StdNarrow(NarrowPath(path)).c_str(), marker);
    }

    std::vector<String> paths_;
};

TEST_F(SharedComponentRelease, UnregistersTheServerAndTheLibraryBeforeDeletingThem)
{
    const String server = Counted(L"test-com-server.dll", L"server \u6771\u4eac.dll");
    const String library = Counted(L"probe.tlb", L"probe.tlb");
    unsigned code = 0;
    ASSERT_TRUE(RegisterComServer(server, code));
    ASSERT_TRUE(RegisterTypeLibrary(library));
    String shared = Entry(server, "^");
    // Entries are joined by a semicolon outside the quotes, giving "<server>^";"<library>\xA9" as
    // one list.
    shared.Append(";");
    shared.Append(Entry(library, "\xA9"));

    ASSERT_TRUE(ReleaseSharedFiles(shared, AlwaysDelete));
    EXPECT_FALSE(TestClassRegistered());
    EXPECT_EQ(RegisteredTypeLibraryPath(), L"");
    EXPECT_FALSE(Exists(server));
    EXPECT_FALSE(Exists(library));
}

TEST_F(SharedComponentRelease, AServerStillCountedElsewhereStaysRegistered)
{
    const String server = Counted(L"test-com-server.dll", L"server.dll");
    const DWORD two = 2;
    // Overwrites the 1 that Counted stored, as if a second product used the file; a single release
    // then is not the last one.
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, kSharedDlls, server.DataW(), REG_DWORD, &two, sizeof two);
    unsigned code = 0;
    ASSERT_TRUE(RegisterComServer(server, code));
    ASSERT_TRUE(ReleaseSharedFiles(Entry(server, "^"), AlwaysDelete));
    EXPECT_TRUE(TestClassRegistered());
    EXPECT_TRUE(Exists(server));
    // The release left the server registered, so the test takes the registration back itself.
    UnregisterComServer(server);
}

}  // namespace
