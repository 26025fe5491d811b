// palisade-build as a publisher runs it: the demo project, inspect, damaged
// installers and failed builds.
#include "TestProject.h"

#include "builder/JsonText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// The demo lies in the source tree and the default output goes beside the project, so tests that
// build it name an output elsewhere with -o.
const fs::path kDemo = fs::path(PROJECT_SOURCE) / "examples/demo/project.toml";

// Runs palisade-build with the arguments; returns its exit code.
int runBuilder(const std::string& arguments, const std::string& environment = "")
{
    // The environment text stands before the program, where the shell reads NAME=value words as
    // variables for that one run. Arguments are pasted in as they are, so callers put paths in
    // quotes themselves.
    std::string command = environment + " \"" BUILDER_PROGRAM "\" " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // system returns a wait status and not the exit code itself. Anything but a normal exit gives
    // -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs palisade-build and returns what it printed on standard output.
std::string builderOutput(const std::string& arguments)
{
    std::string command = "\"" BUILDER_PROGRAM "\" " + arguments + " 2>/dev/null";
    std::string output;
    // A pipe that cannot be opened gives an empty string, the same as a run that prints nothing;
    // the exit code is not passed on.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}

std::string stubArgument()
{
    // The literals around the macro join at compile time, so the stub's path arrives already
    // quoted.
    return "--stub \"" BUILDER_TEST_STUB "\"";
}

// Two builds to different names must agree byte for byte, so neither the time of the build nor the
// output path may find its way into the installer.
TEST(CommandLine, TheDemoBuildsTheSameBytesTwiceAndInspectsClean)
{
    TestProject scratch;
    fs::path first = scratch.path("first.exe"), second = scratch.path("second.exe");
    // A failed build ends the test here, since the comparisons below read the files it should have
    // written.
    ASSERT_EQ(runBuilder("\"" + kDemo.string() + "\" -q -o \"" + first.string() + "\" " + stubArgument()), 0);
    ASSERT_EQ(runBuilder("\"" + kDemo.string() + "\" -q -o \"" + second.string() + "\" " + stubArgument()),
              0);
    EXPECT_EQ(readBytes(first), readBytes(second));
    EXPECT_EQ(runBuilder("inspect \"" + first.string() + "\""), 0);
    format::InstallerContents contents = scratch.readBack(readBytes(first));
    EXPECT_EQ(contents.script.productName, "Palisade Demo");
    EXPECT_EQ(contents.files.size(), 4u);
}

TEST(CommandLine, InspectOfADamagedInstallerExitsWithTheCorruptArchiveCode)
{
    TestProject project;
    project.writeFile("dist/app.exe", std::string(5000, 'a'));
    project.writeProject("[product]\nname = \"Acme\"\n[[files]]\nsource = \"dist/**\"\n");
    format::Bytes installer = project.build();
    // The last byte of the data area belongs to the last block's stored bytes.
    installer.back() ^= 0x55;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before inspect opens it.
    std::ofstream(project.path("damaged.exe"), std::ios::binary)
        .write(reinterpret_cast<const char*>(installer.data()),
               static_cast<std::streamsize>(installer.size()));
    EXPECT_EQ(runBuilder("inspect \"" + project.path("damaged.exe").string() + "\""),
              55);  // data area checksum
    // A text file has no PE header offset in range.
    EXPECT_EQ(runBuilder("inspect \"" + project.path("project.toml").string() + "\""), 43);
}

TEST(CommandLine, AChangedStubFailsTheStubChecksumWhenAsked)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeProject(
        "[product]\nname = \"Acme\"\n[install]\ncheck_stub = true\n[[files]]\nsource = \"dist/**\"\n");
    format::Bytes installer = project.build();
    // The untouched installer has to pass first, so that the later code 40 can be put down to the
    // one changed byte.
    ASSERT_EQ(runBuilder("inspect \"" + project.path("setup.exe").string() + "\""), 0);
    // Byte 60 of the DOS header starts the offset of the PE header, low byte first: 0x80 and 0x01
    // give 0x180. Only the lower two of its four bytes are read, enough for offsets below 65536.
    const size_t peOffset = installer[60] | installer[61] << 8;
    // Signature and file header take 24 bytes and the checksum field sits at 88 to 91, so 100 lies
    // behind it.
    installer[peOffset + 100] ^= 0x01;  // a byte of the optional header, after the PE checksum field
    std::ofstream(project.path("signed.exe"), std::ios::binary)
        .write(reinterpret_cast<const char*>(installer.data()),
               static_cast<std::streamsize>(installer.size()));
    EXPECT_EQ(runBuilder("inspect \"" + project.path("signed.exe").string() + "\""), 40);
}

TEST(CommandLine, AFailedBuildLeavesNoOutput)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeProject("[product]\nname = \"Acme\"\n[[files]]\nsource = \"dist/**\"\n");
    fs::path output = project.path("out/setup.exe");
    // The folder is made beforehand so that it can be examined at the end; after both failures it
    // must hold nothing, not even a partial or temporary file.
    fs::create_directories(output.parent_path());
    EXPECT_EQ(runBuilder("\"" + project.path("project.toml").string() + "\" -q -o \"" + output.string() +
                         "\" --stub \"" + project.path("project.toml").string() + "\""),
              1);  // the stub is no executable
    project.writeProject("[product]\nname = \"Acme\"\n[[files]]\nsource = \"dist/*.dll\"\n");
    EXPECT_EQ(runBuilder("\"" + project.path("project.toml").string() + "\" -q -o \"" + output.string() +
                         "\" " + stubArgument()),
              1);  // empty glob
    EXPECT_TRUE(fs::is_empty(output.parent_path()));
}

TEST(CommandLine, JsonSummariesForBuildAndInspect)
{
    TestProject scratch;
    fs::path installer = scratch.path("demo.exe");
    std::string built = builderOutput("\"" + kDemo.string() + "\" --json -o \"" + installer.string() + "\" " +
                                      stubArgument());
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
    EXPECT_EQ(built.rfind("{\"ok\":true,\"output\":", 0), 0u) << built;
    EXPECT_NE(built.find("\"files\":4,"), std::string::npos) << built;
    std::string listed = builderOutput("inspect --json \"" + installer.string() + "\"");
    // The pattern stops before the size, so editing the demo's readme does not break the test.
    EXPECT_NE(listed.find("{\"name\":\"readme.txt\",\"kind\":\"plain\",\"size\":"), std::string::npos)
        << listed;
    std::string failed = builderOutput("/nonexistent.toml --json");
    // Only a claim of success is ruled out here; the wording of the failure is left open.
    EXPECT_EQ(failed.find("\"ok\":true"), std::string::npos);
}

TEST(CommandLine, TheDefaultOutputIsNamedAfterTheProductBesideTheProject)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeProject("[product]\nname = \"Acme Notes\"\n[[files]]\nsource = \"dist/**\"\n");
    ASSERT_EQ(runBuilder("\"" + project.path("project.toml").string() + "\" -q " + stubArgument()), 0);
    // Without -o the name is the product's, its space kept, plus "-setup.exe", and the file lands
    // beside project.toml whatever folder the test runs in.
    EXPECT_TRUE(fs::is_regular_file(project.path("Acme Notes-setup.exe")));
}

// Code 2 stands for a command line that cannot be used, a project file that is not there included;
// code 1 for a project that was found but cannot be built.
TEST(CommandLine, ExitCodesTellUsageFromProjectErrors)
{
    EXPECT_EQ(runBuilder(""), 2);
    EXPECT_EQ(runBuilder("/nonexistent/project.toml"), 2);
    EXPECT_EQ(runBuilder("\"" + kDemo.string() + "\" --no-such-option"), 2);
    // The name of a definition may not begin with a digit.
    EXPECT_EQ(runBuilder("\"" + kDemo.string() + "\" --define 9LIVES=x"), 2);
    EXPECT_EQ(runBuilder("\"" + kDemo.string() + "\" --diagnostics xml"), 2);
    EXPECT_EQ(runBuilder("--help"), 0);
    EXPECT_EQ(runBuilder("inspect --help"), 0);
    EXPECT_EQ(runBuilder("trial --help"), 0);
    // The whole line is compared, so a new version number has to be entered here as well.
    EXPECT_EQ(builderOutput("--version"), "palisade-build 31.0.5\n");
    TestProject project;
    // No dist folder is written, so the pattern matches nothing: the command line is fine and the
    // build fails.
    project.writeProject("[product]\nname = \"Acme\"\n[[files]]\nsource = \"dist/**\"\n");
    EXPECT_EQ(runBuilder("\"" + project.path("project.toml").string() + "\" " + stubArgument()), 1);
}

TEST(CommandLine, DiagnosticsAsJsonGiveOneObjectPerMessage)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeProject("[product]\nname = \"Acme\"\nversion = \"1.0-rc\"\n[[files]]\nsource = \"dist/**\"\n"
                         "kind = \"fonts\"\n");
    // The version "1.0-rc" would draw the warning seen in the second half, yet the output expected
    // here is the error alone.
    BuilderRun run = invokeBuilder("\"" + project.path("project.toml").string() + "\" --diagnostics json " +
                                   stubArgument());
    EXPECT_EQ(run.exitCode, 1);
    // The path gets the same JSON quoting the output is expected to have, so characters that need
    // escaping do not upset the comparison.
    const std::string file = jsonString(project.path("project.toml").string());
    // Line and column count from 1 and point at the value's opening quote: kind = "fonts" is the
    // sixth line and its quote the eighth character.
    EXPECT_EQ(
        run.output,
        "{\"file\":" + file +
            ",\"line\":6,\"column\":8,\"severity\":\"error\",\"code\":\"bad-choice\",\"text\":\"'fonts' "
            "is not a valid value of [[files]] #1 kind; did you mean \\\"font\\\"?; allowed: "
            "\\\"plain\\\", \\\"shared\\\", \\\"font\\\", \\\"startup\\\", \\\"system\\\", \\\"com\\\", "
            "\\\"typelib\\\", \\\"versioned\\\", \\\"driver\\\", \\\"msi\\\", \\\"applet\\\"\"}\n");
    project.writeProject(
        "[product]\nname = \"Acme\"\nversion = \"1.0-rc\"\n[[files]]\nsource = \"dist/**\"\n");
    run = invokeBuilder("\"" + project.path("project.toml").string() + "\" -q --diagnostics json -o \"" +
                        project.path("setup.exe").string() + "\" " + stubArgument());
    // A warning does not fail the build. Only the start of its object is compared below, up to the
    // text, so the wording may change.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output.rfind("{\"file\":" + file +
                                   ",\"line\":3,\"column\":11,\"severity\":\"warning\",\"code\":"
                                   "\"version-text\",\"text\":",
                               0),
              0u)
        << run.output;
}

}  // namespace
