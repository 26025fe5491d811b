// Values a build takes from outside the project file: --define, a
// program's version information, a version file.
#include "TestProject.h"

#include <gtest/gtest.h>

namespace {

// Placeholders are filled in product texts and in file patterns alike. The doubled dollar sign is
// the escape: it leaves ${PRICE} as literal text, although no such name is defined.
TEST(BuildTimeValues, DefinesFillEveryText)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeProject("[product]\nname = \"Acme ${EDITION}\"\nversion = \"${VERSION}\"\n"
                         "publisher = \"costs $${PRICE}\"\n[[files]]\nsource = [\"${DIST}/**\"]\n");
    // The edition mixes letters outside code page 1252 with characters that command shells treat
    // specially; a defined value must arrive unchanged.
    project.defines = {{"EDITION", "Pro \u0132ssel Caf\u00e9 \u6771\u4eac & % ^ ( ) ! ' ;"},
                       {"VERSION", "2.4.1"},
                       {"DIST", "dist"}};
    format::InstallerContents contents = project.readBack(project.build());
    // The '|' in front is not in the project text; the builder is expected to add it to this name.
    EXPECT_EQ(contents.script.productName, "|Acme Pro \u0132ssel Caf\u00e9 \u6771\u4eac & % ^ ( ) ! ' ;");
    EXPECT_EQ(contents.script.displayVersion, "2.4.1");
    EXPECT_EQ(contents.script.publisher, "costs ${PRICE}");
    EXPECT_EQ(contents.files.size(), 1u);
}

TEST(BuildTimeValues, VersionFromAProgramsVersionInformationOrAFile)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    // The byte order mark, the leading space and the line break must all be gone from the version
    // that is read, leaving 3.2.1.
    project.writeFile("VERSION", "\xEF\xBB\xBF 3.2.1\r\n");
    std::filesystem::copy_file(BUILDER_TEST_STUB, project.path("engine.exe"));
    project.writeProject(
        "[product]\nname = \"Acme\"\nversion = { from_file = \"engine.exe\" }\n[[files]]\nsource = "
        "\"dist/**\"\n");
    // This number comes from the version information of the stub copied above, so it has to follow
    // when the stub's version changes.
    EXPECT_EQ(project.readBack(project.build()).script.displayVersion, "31.0.5");
    project.writeProject(
        "[product]\nname = \"Acme\"\nversion = { from_text = \"VERSION\" }\n[[files]]\nsource = "
        "\"dist/**\"\n");
    EXPECT_EQ(project.readBack(project.build()).script.displayVersion, "3.2.1");
    project.writeProject(
        "[product]\nname = \"Acme\"\nversion = { from_file = \"VERSION\" }\n[[files]]\nsource = "
        "\"dist/**\"\n");
    // A text file has no version information, so loading must fail with a message naming the file
    // and not go on with an empty version.
    EXPECT_FALSE(project.load().has_value());
    EXPECT_NE(project.messages().find("\"VERSION\" is no Windows program with version information"),
              std::string::npos)
        << project.messages();
}

TEST(BuildTimeValues, ANarrowUninstallValueHoldsCodePage1252AsItStands)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeProject(
        "[product]\nname = \"Acme\"\n[[files]]\nsource = \"dist/**\"\n"
        "[[uninstall.values]]\nname = \"Note\"\ntype = \"narrow\"\ndata = \"Caf\u00e9 \u20ac\"\n");
    format::InstallerContents contents = project.readBack(project.build());
    // The assertion ends the test on a wrong count, because the next line reads the first element.
    ASSERT_EQ(contents.script.uninstallValues.size(), 1u);
    EXPECT_EQ(contents.script.uninstallValues[0].data, "Caf\xE9 \x80");
}

TEST(BuildTimeValues, AValueRemovedAtUninstallationTakesItsEmptiedKeyAlong)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeProject("[product]\nname = \"Acme\"\n[[files]]\nsource = \"dist/**\"\n"
                         "[[registry]]\nkey = \"HKLM\\\\Software\\\\Acme\"\n"
                         "[[registry]]\nkey = \"HKLM\\\\Software\\\\Acme\\\\Notes\"\nvalue = \"Version\"\n"
                         "data = \"1\"\nremove_at_uninstall = true\n");
    format::InstallerContents contents = project.readBack(project.build());
    // The value comes first, then its key Notes, then the parent Acme, since a parent can only be
    // empty once its child is gone. Lines are joined by CR LF, with none after the last.
    EXPECT_EQ(contents.script.registryEntries, "\"\\HKLM\\Software\\Acme\\Notes\",\"Version\",1,\"1\",0,1\r\n"
                                               "\"\\HKLM\\Software\\Acme\\Notes\"\r\n"
                                               "\"\\HKLM\\Software\\Acme\"");
}

}  // namespace
