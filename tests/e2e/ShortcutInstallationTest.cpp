// Shortcuts of a builder-made installer, read back through the shell after
// an unattended installation.
#include "tests/e2e/ProductInstallation.h"
#include "tests/support/CraftedInstaller.h"

#include <gtest/gtest.h>

#include <objidl.h>
#include <shlobj.h>

#include <filesystem>
#include <string>

namespace {

// Builds an installer from a project text, runs it with `/a`, and compares the shortcut files it
// leaves with what the project asked for. `ReadLink` loads each `.LNK` into a `Link`, taking the
// strings from the shell's COM object and the show command from the raw file. The two shortcuts
// differ on purpose: one relies on defaults and `%InstallDir%`, the other overrides its target and
// working folder.
class ShortcutInstallation : public ProductInstallation {};

struct Link {
    std::wstring target;
    std::wstring arguments;
    std::wstring workingDir;
    int showCommand = 0;
};

// The getters only have something to return after `Load`, and both interfaces are released before
// `CoUninitialize`, which must come last.
Link ReadLink(const std::wstring& path)
{
    Link link;
    CoInitialize(nullptr);
    IShellLinkW* shell = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                               reinterpret_cast<void**>(&shell)),
              S_OK);
    IPersistFile* file = nullptr;
    shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    EXPECT_EQ(file->Load(path.c_str(), STGM_READ), S_OK);
    wchar_t text[MAX_PATH * 2] = {};
    // SLGP_RAWPATH returns the path as stored, which may hold unexpanded environment variables.
    shell->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
    link.target = text;
    // Emptied before each getter so that one that writes nothing cannot pass off the previous text
    // as its own.
    text[0] = 0;
    shell->GetArguments(text, MAX_PATH * 2);
    link.arguments = text;
    text[0] = 0;
    shell->GetWorkingDirectory(text, MAX_PATH * 2);
    link.workingDir = text;
    file->Release();
    shell->Release();
    CoUninitialize();
    // Wine's shell link does not hand the show command back after loading:
    // it is the header's field at offset 0x3C.
    const std::string bytes = ReadText(path);
    // The field takes four bytes, 0x3C to 0x3F, hence the minimum size of 0x40. Its low byte is
    // enough for the values compared here, 7 and 1.
    if (bytes.size() >= 0x40)
        link.showCommand = static_cast<unsigned char>(bytes[0x3C]);
    return link;
}

TEST_F(ShortcutInstallation, ScriptShortcutsAreWrittenWhereTheyAsk)
{
    std::filesystem::create_directories(Path(L"project\\dist"));
    const format::Bytes program{'M', 'Z'};
    ASSERT_TRUE(WriteWholeFile(Path(L"project\\dist\\app.exe"), program));
    const std::string links = Utf8(Path(L"links"));
    // Paths stand in single quotes because TOML literal strings keep backslashes as they are. In
    // the second shortcut the `~` makes the arguments supply the target too: `~"C:\Tools\tool.exe"
    // /x` gives target `C:\Tools\tool.exe` and arguments `/x`, in place of `app.exe`.
    const std::string project =
        "[product]\nname = \"" + contents_.script.productName +
        "\"\nversion = \"1.0\"\npublisher = \"Palisade Tests\"\n\n"
        "[[files]]\nsource = \"dist/**\"\n\n"
        "[[shortcuts]]\ntarget = '%InstallDir%\\app.exe'\nname = 'Sub\\App'\n"
        "arguments = '/go \"%InstallDir%\"'\nstart_menu = false\nrun = \"minimized\"\n"
        "folder = '" +
        links +
        "'\n\n"
        "[[shortcuts]]\ntarget = 'app.exe'\nname = 'Tool'\narguments = '~\"C:\\Tools\\tool.exe\" /x'\n"
        "working_dir = 'C:'\nstart_menu = false\nkeep_at_uninstall = true\nfolder = '" +
        links + "'\n";
    BuildProject(project);

    const ProgramResult run = RunProgram(L"\"" + Path(L"setup.exe") + L"\" /a /d:\"" + Path(L"app") + L"\"");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 1u);

    const Link app = ReadLink(Path(L"links\\Sub\\App.LNK"));
    EXPECT_EQ(app.target, Path(L"app\\app.exe"));
    EXPECT_EQ(app.arguments, L"/go \"" + Path(L"app") + L"\"");
    // No `working_dir` was given for this shortcut, so the folder of its target is expected.
    EXPECT_EQ(app.workingDir, Path(L"app"));
    EXPECT_EQ(app.showCommand, SW_SHOWMINNOACTIVE);
    const Link tool = ReadLink(Path(L"links\\Tool.LNK"));
    EXPECT_EQ(tool.target, L"C:\\Tools\\tool.exe");
    EXPECT_EQ(tool.arguments, L"/x");
    // The project says `C:`, which alone would mean the current folder on that drive; the link
    // must hold the root.
    EXPECT_EQ(tool.workingDir, L"C:\\");
    EXPECT_EQ(tool.showCommand, SW_SHOWNORMAL);
}

}  // namespace
