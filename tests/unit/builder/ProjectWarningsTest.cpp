// What a publisher is warned about: the build goes on, the warning names
// the place and what is likely meant.
#include "TestProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks projects that load but deserve a warning, and one that must load in silence. Each row of
// the table gives a project, the code of the warning and parts of its text; the shared test
// demands a successful load first and then looks for both. The last test guards the other side, so
// that a stricter check does not begin to complain about targets that are fine.
struct WarningCase {
    const char* what;
    std::string project;
    // Compared exactly with the diagnostic's code, while the parts below are searched in the
    // printed text.
    std::string code;
    std::vector<std::string> expected;  // parts of the message
};

const std::string kProduct = "[product]\nname = \"Acme\"\nversion = \"1.0\"\n";
const std::string kFiles = "[[files]]\nsource = \"dist/**\"\n";

const std::vector<WarningCase> kCases = {
    {"shortcut to a file not installed",
     kProduct + kFiles + "[[shortcuts]]\ntarget = \"%InstallDir%\\\\acme.exe\"\n",
     "missing-target",
     {"project.toml:7:10: warning: ", "[[shortcuts]] #1 target names %InstallDir%\\acme.exe",
      "which the product does not install"}},
    {"association command for a file not installed",
     kProduct + kFiles +
         "[[associations]]\nextension = \".acme\"\ncommand = \"\\\"%InstallDir%\\\\bin\\\\acme.exe\\\" "
         "\\\"%1\\\"\"\n",
     "missing-target",
     {"project.toml:8:11: ", "names %InstallDir%\\bin\\acme.exe,"}},
    {"batch command for a file not installed",
     kProduct + kFiles + "[batch.post_install]\ncommands = \"%InstallDir%\\\\setup-helper.exe /init\"\n",
     "missing-target",
     {"project.toml:7:12: ", "[batch.post_install] commands names %InstallDir%\\setup-helper.exe,"}},
    {"unknown installation variable",
     kProduct + kFiles + "[[shortcuts]]\ntarget = \"%InstalDir%\\\\app.exe\"\n",
     "unknown-variable",
     {"project.toml:7:10: ", "%InstalDir% is not an installation variable; did you mean %InstallDir%?"}},
    {"case of a variable matched exactly",
     kProduct + kFiles + "[notify]\ninstall = \"https://example.invalid/?from=%oldversionmajor%\"\n",
     "unknown-variable",
     {"project.toml:7:11: ", "%OldVersionMajor% only with exactly these capitals"}},
    {"string number no pack defines",
     kProduct + kFiles + "[ui.strings.English]\n9999 = \"Never shown\"\n",
     "unknown-string",
     {"project.toml:7:8: ", "string 9999 in [ui.strings.English] is a number no language pack defines"}},
    {"version text the engine cannot compare",
     "[product]\nname = \"Acme\"\nversion = \"1.0-beta2\"\n" + kFiles,
     "version-text",
     {"project.toml:3:11: ", "\"1.0-beta2\" is compared by the engine as 1.0.2 with the letter a"}},
    {"dangling link",
     kProduct + "[[files]]\nsource = \"links/**\"\n",
     "dangling-link",
     {"project.toml:5:10: ", "gone.txt is a link to nothing", "it is left out"}},
};

class ProjectWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(ProjectWarnings, NameThePlaceAndTheBuildGoesOn)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeFile("links/kept.txt", "kept");
    // links/none.txt is never written, so the link dangles. The call throws where the host does
    // not let the test create links.
    std::filesystem::create_symlink(project.path("links/none.txt"), project.path("links/gone.txt"));
    project.writeProject(GetParam().project);
    ASSERT_TRUE(project.load().has_value()) << project.messages();
    bool found = false;
    // Severity and code must match on the same diagnostic; an error with that code would not do.
    for (const Diagnostic& diagnostic : project.diagnostics().sorted())
        found = found || (diagnostic.severity == Severity::Warning && diagnostic.code == GetParam().code);
    EXPECT_TRUE(found) << "no " << GetParam().code << " warning in:\n" << project.messages();
    std::string messages = project.messages();
    for (const std::string& part : GetParam().expected)
        EXPECT_NE(messages.find(part), std::string::npos) << "missing \"" << part << "\" in:\n" << messages;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectWarnings, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// Covers near misses: INSTALLDIR and APP.EXE in capitals still match, a folder counts as installed
// through the file in it, and the uninstaller is known although no files entry lists it.
// %ProgramFiles% and the batch form %%i must not be taken for misspelt variables.
TEST(ProjectWarnings, TheDemoAndInstalledTargetsGiveNone)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeFile("dist/docs/guide.txt", "guide");
    project.writeProject(
        kProduct + kFiles +
        "[[shortcuts]]\ntarget = \"%INSTALLDIR%\\\\APP.EXE\"\n"
        "[[shortcuts]]\ntarget = \"%InstallDir%\\\\docs\"\n"
        "[[shortcuts]]\ntarget = \"%UninstallDir%\\\\uninstall.exe\"\n"
        "[batch.exit]\ncommands = \"echo %ProgramFiles% %%i \\\"%InstallDir%\\\\app.exe\\\"\"\n");
    ASSERT_TRUE(project.load().has_value()) << project.messages();
    // An empty text rules out messages of any severity, not just warnings.
    EXPECT_EQ(project.messages(), "");
}

}  // namespace
