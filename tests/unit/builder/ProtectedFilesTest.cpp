// A build never replaces what it reads, never packs an installer, names the
// output and the system's reason when it cannot write, and leaves no
// temporary file behind, not even when it is interrupted.
#include "TestProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path)
{
    // The quotes keep a path with spaces as one argument, since invokeBuilder() passes the whole
    // text through a shell. A quote inside the path itself is not escaped.
    return "\"" + path.string() + "\"";
}

// Starts with a space so that it can be appended straight after any argument. BUILDER_TEST_STUB
// has to be a string literal, because the pieces are joined at compile time.
const std::string kStub = " --stub \"" BUILDER_TEST_STUB "\"";

// Finds temporary files by the leading dot of their names, at any depth below folder. The iterator
// throws when the folder does not exist, so callers create it first.
std::vector<std::string> hiddenFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().front() == '.')
            names.push_back(entry.path().filename().string());
    return names;
}

// googletest makes a new fixture object for each test, so each test gets its own temporary folder,
// which goes away with the project member.
class ProtectedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.writeFile("dist/a.txt", "a");
        project.writeFile("dist/b.txt", "b");
        // The pattern covers dist only, so project.toml, which lies beside that folder, is never
        // matched as payload.
        project.writeProject("[product]\nname = \"Acme\"\n[[files]]\nsource = \"dist/**\"\n");
    }
    std::string projectArgument() const { return quoted(project.path("project.toml")); }

    TestProject project;
};

TEST_F(ProtectedFiles, AnOutputOntoAnInputIsRefusedAndTheInputKept)
{
    const std::string before = "[product]\nname = \"Acme\"\n[[files]]\nsource = \"dist/**\"\n";
    for (const char* input : {"project.toml", "dist/a.txt"}) {
        // The bytes are taken before the run. Comparing them afterwards shows that the refusal
        // came before anything was written, which the exit code alone would not show.
        format::Bytes kept = readBytes(project.path(input));
        BuilderRun run = invokeBuilder(projectArgument() + " -q -o " + quoted(project.path(input)) + kStub);
        EXPECT_EQ(run.exitCode, 1) << input;
        EXPECT_NE(run.output.find("cannot write the installer " + project.path(input).string()),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(readBytes(project.path(input)), kept) << input;
    }
    // The stub is also an input, though it lies outside the project. It is named here both as the
    // output and as --stub, and the refusal must say which role it has.
    BuilderRun onStub = invokeBuilder(projectArgument() + " -q -o \"" BUILDER_TEST_STUB "\"" + kStub);
    EXPECT_EQ(onStub.exitCode, 1);
    EXPECT_NE(onStub.output.find("it is the engine stub"), std::string::npos) << onStub.output;
}

TEST_F(ProtectedFiles, ASecondBuildIntoAGlobbedFolderDoesNotPackTheFirst)
{
    const fs::path output = project.path("dist/acme-setup.exe");
    ASSERT_EQ(invokeBuilder(projectArgument() + " -q -o " + quoted(output) + kStub).exitCode, 0);
    const format::Bytes first = readBytes(output);
    // A copy under another name cannot be recognised by comparing paths with the output; the
    // builder has to look at what the file holds.
    project.writeFile("dist/old-setup.exe", std::string(first.begin(), first.end()));
    // Runs without -q, unlike the first build, because the checks below read the two notices about
    // skipped files from the output.
    BuilderRun second = invokeBuilder(projectArgument() + " -o " + quoted(output) + kStub);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("is the installer this build writes; it is not packed"), std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("old-setup.exe is an installer made by palisade-build; it is not packed"),
              std::string::npos)
        << second.output;
    format::InstallerContents contents = project.readBack(readBytes(output));
    // By now dist holds four files: a.txt, b.txt, acme-setup.exe and old-setup.exe. Two remaining
    // records mean that both installers were left out.
    ASSERT_EQ(contents.files.size(), 2u);
    EXPECT_EQ(contents.files[0].name, "a.txt");
    EXPECT_EQ(contents.files[1].name, "b.txt");
}

TEST_F(ProtectedFiles, AStubThatIsNotTheEngineIsRefused)
{
    // A finished installer is itself a Windows program that was built from the right stub, so only
    // the archive it already carries tells it apart from a usable one.
    const fs::path installer = project.path("built.exe");
    ASSERT_EQ(invokeBuilder(projectArgument() + " -q -o " + quoted(installer) + kStub).exitCode, 0);
    BuilderRun onInstaller = invokeBuilder(projectArgument() + " -q -o " + quoted(project.path("x.exe")) +
                                           " --stub " + quoted(installer));
    EXPECT_EQ(onInstaller.exitCode, 1);
    EXPECT_NE(onInstaller.output.find("already holds an installer's archive"), std::string::npos)
        << onInstaller.output;
    // A 32-bit program without the engine's version information.
    BuilderRun onOther = invokeBuilder(projectArgument() + " -q -o " + quoted(project.path("x.exe")) +
                                       " --stub \"" FORMAT_TEST_STUB "\"");
    EXPECT_EQ(onOther.exitCode, 1);
    EXPECT_NE(onOther.output.find("is not the Palisade Setup engine 31.0.5"), std::string::npos)
        << onOther.output;
    BuilderRun onText = invokeBuilder(projectArgument() + " -q -o " + quoted(project.path("x.exe")) +
                                      " --stub " + quoted(project.path("dist/a.txt")));
    EXPECT_EQ(onText.exitCode, 1);
    EXPECT_NE(onText.output.find("is not a Windows program"), std::string::npos) << onText.output;
    // All three refused runs name x.exe as their output, so this single check at the end covers
    // each of them.
    EXPECT_FALSE(fs::exists(project.path("x.exe")));
}

TEST_F(ProtectedFiles, AProjectNamedWithoutAFolderFindsItsSourcesInTheCurrentFolder)
{
    project.writeFile("notes.txt", "n");
    project.writeProject("[product]\nname = \"Acme\"\n[[files]]\nsource = \"*.txt\"\n");
    // The run starts in the project's folder and names project.toml bare, so its path has no
    // parent part from which the sources' base could be taken.
    BuilderRun run = invokeBuilder("project.toml -q -o setup.exe" + kStub, project.folder());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Only notes.txt counts. SetUp() also wrote dist/a.txt and dist/b.txt, but "*.txt" does not
    // descend into folders.
    EXPECT_EQ(project.readBack(readBytes(project.path("setup.exe"))).files.size(), 1u);
}

TEST_F(ProtectedFiles, AMissingOrReadOnlyOutputIsNamedWithTheReason)
{
    // Neither "no" nor "such" exists. The message has to name the missing folder as well as the
    // output, and the builder must not create the folder.
    BuilderRun missing =
        invokeBuilder(projectArgument() + " -q -o " + quoted(project.path("no/such/setup.exe")) + kStub);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot write the installer " + project.path("no/such/setup.exe").string() +
                                  ": the folder " + project.path("no/such").string() + " does not exist"),
              std::string::npos)
        << missing.output;

    const fs::path output = project.path("setup.exe");
    project.writeFile("setup.exe", "an older file");
    // All three write bits go, so the file counts as read-only whether the builder looks at the
    // owner's bit or at any of them.
    fs::permissions(output, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    BuilderRun readOnly = invokeBuilder(projectArgument() + " -q -o " + quoted(output) + kStub);
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_NE(readOnly.output.find("it is read-only; give --force to replace it"), std::string::npos)
        << readOnly.output;
    // "an older file" has 13 characters, so an unchanged size shows that the refused run neither
    // truncated nor replaced it. After --force the file must be larger.
    EXPECT_EQ(readBytes(output).size(), 13u);
    EXPECT_EQ(invokeBuilder(projectArgument() + " -q --force -o " + quoted(output) + kStub).exitCode, 0);
    EXPECT_GT(readBytes(output).size(), 13u);

    if (geteuid() != 0) {  // root writes into any folder
        fs::create_directories(project.path("locked"));
        fs::permissions(project.path("locked"), fs::perms::owner_write, fs::perm_options::remove);
        BuilderRun locked =
            invokeBuilder(projectArgument() + " -q -o " + quoted(project.path("locked/setup.exe")) + kStub);
        EXPECT_EQ(locked.exitCode, 1);
        EXPECT_NE(locked.output.find("cannot write the installer " +
                                     project.path("locked/setup.exe").string() + ": Permission denied"),
                  std::string::npos)
            << locked.output;
        // Gives the folder its write permission back, so that the fixture's cleanup could also
        // delete a file left inside it.
        fs::permissions(project.path("locked"), fs::perms::owner_write, fs::perm_options::add);
    }
    // Looks through the whole project folder once, after the refused runs and the forced one, so a
    // temporary file left by any of them fails the test.
    EXPECT_TRUE(hiddenFiles(project.folder()).empty());
}

TEST_F(ProtectedFiles, AnInterruptedBuildLeavesNoTemporaryFile)
{
    // Enough incompressible data to be interrupted in the middle.
    std::mt19937 random(7);
    // 64 << 20 is 67,108,864 bytes, or 64 MiB. Together with compression level 9 below, this keeps
    // the build busy long enough for the signal to arrive before it ends.
    std::string noise(64 << 20, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    project.writeFile("dist/big.bin", noise);
    project.writeProject("[product]\nname = \"Acme\"\n[build]\ncompression_level = 9\n[[files]]\nsource = "
                         "\"dist/**\"\n");
    // A folder apart from dist keeps the output out of the payload, and it must exist before
    // hiddenFiles() first scans it.
    fs::create_directories(project.path("out"));
    for (int signal : {SIGINT, SIGTERM}) {
        // Starts the builder directly instead of through invokeBuilder(), whose popen() puts a
        // shell in between: kill() and waitpid() need the builder's own process id and status.
        pid_t child = fork();
        if (child == 0) {
            execl(BUILDER_PROGRAM, BUILDER_PROGRAM, project.path("project.toml").c_str(), "-q", "-o",
                  project.path("out/setup.exe").c_str(), "--stub", BUILDER_TEST_STUB, nullptr);
            // Reached only when execl() fails. _exit() ends the child without running the test
            // program's exit handlers or flushing its copied output buffers a second time.
            _exit(127);
        }
        bool started = false;
        // Polls up to 3000 times with a pause of a millisecond, and stops as soon as a dotted file
        // appears. That file is the sign that writing has begun, so the signal lands in the middle
        // of it.
        for (int wait = 0; wait < 3000 && !started; ++wait) {
            started = !hiddenFiles(project.path("out")).empty();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(started) << "the build wrote no temporary file";
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        // The builder has to die of the signal itself. Cleaning up and then exiting with an
        // ordinary code, even 130 for SIGINT, would make WIFSIGNALED false and fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal;
        // The second round depends on this as well: a file left over from SIGINT would end the
        // SIGTERM round's wait before its build had written anything.
        EXPECT_TRUE(hiddenFiles(project.path("out")).empty()) << "signal " << signal;
        EXPECT_FALSE(fs::exists(project.path("out/setup.exe")));
    }
}

}  // namespace
