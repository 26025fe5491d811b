// Type libraries registered and unregistered through oleaut32, read back
// with QueryPathOfRegTypeLib.
#include "components/ComponentRegistration.h"
#include "components/TypeLibrary.h"
#include "tests/unit/components/RegistrationTest.h"

namespace {

// Registers probe.tlb, directly or through the list that RegisterComponentsAfterFiles works off,
// and asks the system which path it has on record. Tests that register successfully also
// unregister, because the registration is system-wide and would otherwise show up in the next
// test's lookup.
class TypeLibraryTest : public RegistrationTest {};

TEST_F(TypeLibraryTest, RegistersAndUnregistersALibraryWithAHostileName)
{
    const String library = Copy(L"probe.tlb", std::wstring(kHostileName) + L".tlb");
    ASSERT_TRUE(RegisterTypeLibrary(library));
    EXPECT_EQ(RegisteredTypeLibraryPath(), Std(library));
    ASSERT_TRUE(UnregisterTypeLibrary(library));
    EXPECT_EQ(RegisteredTypeLibraryPath(), L"");
}

TEST_F(TypeLibraryTest, RegistrationAfterTheFilesLogsTheOutcomeOfEach)
{
    const String library = Copy(L"probe.tlb", L"probe.tlb");
    const String missing = In(L"missing.tlb");
    // The missing library comes first, so the second one is registered only if a failure does not
    // end the run.
    InstallationLists().typeLibraries.AddCopy(missing);
    InstallationLists().typeLibraries.AddCopy(library);
    RegisterComponentsAfterFiles();
    EXPECT_EQ(RegisteredTypeLibraryPath(), Std(library));
    const std::string failure = "Registering Type Library \"" + Logged(missing) + "\"...FAILED\r\n";
    EXPECT_EQ(Summary().rfind(failure, 0), 0u) << Summary();
    const std::string log = Log();
    EXPECT_TRUE(HasInOrder(log, {failure, "Registering Type Library \"" + Logged(library) + "\"...OK\r\n"}))
        << log;
    EXPECT_TRUE(UnregisterTypeLibrary(library));
}

TEST_F(TypeLibraryTest, AFileThatIsNoTypeLibraryFailsWithTheErrorSet)
{
    const String notALibrary = In(L"text.tlb");
    WriteFixture(notALibrary, "not a type library");
    // Cleared beforehand, so a code other than 0 afterwards was set during the failed registration
    // and is not left from an earlier call.
    SetLastError(0);
    EXPECT_FALSE(RegisterTypeLibrary(notALibrary));
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_FALSE(UnregisterTypeLibrary(notALibrary));
}

}  // namespace
