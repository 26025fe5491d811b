// The smallest project makes a sensible installer.
#include "TestProject.h"

#include "format/Codes.h"

#include <gtest/gtest.h>

// Pins the defaults: the project gives only a product name, version, publisher and one files
// entry, so the flags, language and attributes checked here come from the builder itself. A
// changed default shows up in this test first.
TEST(MinimalProject, BuildsAnInstallerWithSensibleDefaults)
{
    TestProject project;
    project.writeFile("dist/notes.exe", "MZ program");
    project.writeFile("dist/docs/readme.txt", "read me");
    project.writeProject(R"(
[product]
name = "Acme Notes"
version = "2.1.0"
publisher = "Acme Ltd"
[[files]]
source = "dist/**"
)");
    format::InstallerContents contents = project.readBack(project.build());
    const format::Script& script = contents.script;
    EXPECT_EQ(script.productName, "Acme Notes");
    EXPECT_EQ(script.displayVersion, "2.1.0");
    EXPECT_EQ(script.publisher, "Acme Ltd");
    EXPECT_EQ(script.defaultInstallDir, "");  // the engine puts the product name under program files
    const uint64_t expected =
        (1ull << 1) | (1ull << 2) | (1ull << 5) | (1ull << 7) | (1ull << 34) | (1ull << 51);
    EXPECT_EQ(script.productFlags, expected);
    // Only bit 5, value 32, is set in the header's second flag word.
    EXPECT_EQ(contents.header.productFlags2, 1u << 5);
    ASSERT_EQ(script.languageNames.size(), 1u);
    EXPECT_EQ(script.languageNames[0], u16("English"));
    // A lower bound, so language packs can gain strings without breaking the test.
    EXPECT_GT(script.stringsPerLanguage, 100);
    ASSERT_EQ(contents.files.size(), 2u);
    // notes.exe was written first, yet docs comes first in the records, and its path now has a
    // backslash.
    EXPECT_EQ(contents.files[0].name, "docs\\readme.txt");
    EXPECT_EQ(contents.files[1].name, "notes.exe");
    EXPECT_EQ(std::string(contents.files[1].content.begin(), contents.files[1].content.end()), "MZ program");
    EXPECT_EQ(contents.files[1].attributes, format::kLeaveAttributes);
}
