// A project with a mistake builds nothing; the message names the file, the
// line and column, what is wrong and what is allowed.
#include "TestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Feeds faulty projects to the loader and checks that it refuses them with a helpful message. Most
// of the work is in a table: each ErrorCase holds a project text and the fragments its message
// must contain, and one parameterised test runs them all against the same small set of source
// files. A separate test checks how several mistakes in one project are collected and ordered. A
// new kind of mistake usually needs only a new row, plus a source file if the row refers to one.
struct ErrorCase {
    // Also becomes the test's name once its other characters are replaced, so it must stay unique
    // within the table even after that.
    const char* what;
    std::string project;
    std::vector<std::string> expected;  // parts of the message
};

const std::string kProduct = "[product]\nname = \"Acme\"\n";
const std::string kFiles = "[[files]]\nsource = \"dist/**\"\n";

// Makes lists just over a limit, such as 21 licence texts where 20 are allowed. A count of zero or
// less gives an empty string.
std::string repeated(const std::string& entry, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += entry;
    return text;
}

const std::vector<ErrorCase> kCases = {
    {"unknown key",
     kProduct + "nmae = \"x\"\n" + kFiles,
     {"project.toml:3:1: ", "unknown key 'nmae' in [product]", "did you mean 'name'?",
      "Allowed keys:", " version"}},
    {"unknown key in a nested table",
     kProduct + "[install.previous]\nwarn_bellow = \"1\"\n" + kFiles,
     {"project.toml:4:1: ", "[install.previous]", "did you mean 'warn_below'?"}},
    {"unknown top-level table",
     kProduct + kFiles + "[notfiy]\ninstall = \"x\"\n",
     {"project.toml:5:2: ", "unknown key 'notfiy'", "did you mean 'notify'?"}},
    {"wrong type",
     kProduct + "[install]\nsingle_instance = \"yes\"\n" + kFiles,
     {"project.toml:4:19: ", "[install] single_instance must be true or false, not a string"}},
    {"value outside its choices",
     kProduct + "[install]\nbitness = \"128\"\n" + kFiles,
     {"project.toml:4:11: ", "'128' is not a valid value of [install] bitness",
      "allowed: \"any\", \"64\", \"32\""}},
    {"number out of range",
     kProduct + "[ui.progress]\nhold_ms = 10000\n" + kFiles,
     {"project.toml:4:11: ", "[ui.progress] hold_ms is 10000; allowed: 0 to 9999"}},
    {"missing file",
     kProduct + "[[files]]\nsource = \"dist/missing.exe\"\n",
     {"project.toml:4:10: ", "[[files]] #1 source", "no file or folder \"dist/missing.exe\""}},
    {"empty glob",
     kProduct + "[[files]]\nsource = \"dist/*.dll\"\n",
     {"project.toml:4:10: ", "the pattern \"dist/*.dll\" matches no file"}},
    {"missing asset",
     kProduct + "icon = \"art/none.ico\"\n" + kFiles,
     {"project.toml:3:8: ", "[product] icon: no file \"art/none.ico\""}},
    {"too many licence texts",
     kProduct + "[ui]\nlicences = [" + repeated("\"l.txt\", ", 21) + "]\n" + kFiles,
     {"project.toml:4:12: ", "[ui] licences has 21 entries; at most 20 are allowed"}},
    {"too many shortcuts",
     kProduct + kFiles + repeated("[[shortcuts]]\ntarget = \"a.exe\"\n", 1001),
     {"project.toml:5:1: ", "[[shortcuts]] has 1001 entries; at most 1000 are allowed"}},
    {"too many programs to close",
     kProduct + kFiles + repeated("[[close]]\nwindow_class = \"A\"\n", 1001),
     {"project.toml:", "[[close]] has 1001 entries; at most 1000 are allowed"}},
    {"too many conditional deletions",
     kProduct + kFiles + repeated("[[delete]]\npath = \"a\"\n", 1002),
     {"project.toml:", "[[delete]] has 1002 entries; at most 1001 are allowed"}},
    {"option of another kind",
     kProduct + "[[files]]\nsource = \"dist/**\"\nfont_name = \"X\"\n",
     {"project.toml:5:13: ", "font_name does not apply to kind \"plain\"", "kinds \"font\""}},
    {"icon without a shortcut",
     kProduct + "[[files]]\nsource = \"dist/**\"\nkind = \"startup\"\nshortcut_icon = \"a.ico\"\n",
     {"project.toml:6:17: ", "is kept only with desktop_shortcut or start_menu_shortcut"}},
    {"strings of a language not chosen",
     kProduct + kFiles + "[ui.strings.Deutsch]\n0 = \"Titel\"\n",
     {"project.toml:5:", "[ui.strings.Deutsch] names a language that [ui] languages does not select"}},
    {"replaced string without its conversion",
     kProduct + kFiles + "[ui.strings.English]\n13 = \"Broken installer.\"\n",
     {"project.toml:6:6: ", "string 13 in [ui.strings.English] must hold %d like the text it replaces"}},
    {"language twice",
     kProduct + "[ui]\nlanguages = [\"English\", \"English\"]\n" + kFiles,
     {"project.toml:4:13: ", "[ui] languages names \"English\" twice"}},
    {"unknown language",
     kProduct + "[ui]\nlanguages = [\"Deutch\"]\n" + kFiles,
     {"project.toml:4:13: ", "unknown language \"Deutch\"", "did you mean \"Deutsch\"?", "Available:"}},
    {"registry key without a root",
     kProduct + kFiles + "[[registry]]\nkey = \"Software\\\\Acme\"\n",
     {"project.toml:6:7: ", "must begin with HKLM, HKCU"}},
    {"text outside code page 1252",
     kProduct + kFiles + "[batch.exit]\ncommands = \"echo \u4e2d\"\n",
     {"project.toml:6:12: ", "code page 1252"}},
    {"file name Windows refuses",
     kProduct + "[[files]]\nsource = \"odd/**\"\n",
     {"project.toml:4:10: ", "\"what?.txt\" cannot be installed", "Windows file names cannot hold"}},
    {"cipher bit without a key",
     kProduct + kFiles + "[flags]\narchive = 4096\n",
     {"project.toml:6:11: ", "[build] cipher_key"}},
    {"no product", kFiles, {"project.toml:", "no [product] table"}},
    {"destination that climbs out",
     kProduct + kFiles + "destination = \"..\\\\..\\\\Escaped\"\n",
     {"project.toml:5:15: error: ", "destination", "holds a \"..\" part"}},
    {"absolute destination",
     kProduct + kFiles + "destination = \"C:\\\\AbsDest\"\n",
     {"project.toml:5:15: ", "starts at a root of its own"}},
    {"destination Windows refuses",
     kProduct + kFiles + "destination = \"bad|name\"\n",
     {"project.toml:5:15: ", "holds a character that Windows refuses"}},
    {"variable-rooted target without its key",
     kProduct + kFiles + "target_folder = \"%AppDataDir%\\\\Acme\"\n",
     {"project.toml:5:17: ", "target_folder", "add absolute_target = true"}},
    {"product name Windows refuses as a folder",
     "[product]\nname = \"Acme: Notes?\"\n" + kFiles,
     {"project.toml:2:8: ", "cannot hold \\ / : * ? \" < > |"}},
    {"product name ending in a dot",
     "[product]\nname = \"Acme.\"\n" + kFiles,
     {"project.toml:2:8: ", "ends in a dot or a blank"}},
    {"product name too long for the installation path",
     "[product]\nname = \"" + std::string(300, 'N') + "\"\n" + kFiles,
     {"project.toml:2:8: ", "makes the default installation path too long",
      "NNN\\Uninstall\\uninstall.exe\" has 347 characters"}},
    {"narrow uninstall value outside code page 1252",
     kProduct + kFiles +
         "[[uninstall.values]]\nname = \"Note\"\ntype = \"narrow\"\ndata = \"\u6771\u4eac\"\n",
     {"project.toml:8:8: ", "code page 1252"}},
    {"names that differ only in case of a letter beyond ASCII",
     kProduct + "[[files]]\nsource = \"dup/**\"\n",
     {"project.toml:4:10: ", "is installed as %InstallDir%\\", "which this entry's \"", "ignoring case"}},
    {"the same target by folder case and trailing backslash",
     kProduct + kFiles +
         "destination = \"bin\"\n[[files]]\nsource = \"dist/app.exe\"\ntarget_folder = \"BIN\\\\\"\n",
     {"project.toml:7:10: ", "\"app.exe\" is installed as %InstallDir%\\BIN\\app.exe",
      "[[files]] #1 (line 3)"}},
    {"the installation folder named by its variable",
     kProduct + kFiles +
         "[[files]]\nsource = \"dist/app.exe\"\ntarget_folder = \"%InstallDir%\\\\\"\nabsolute_target = "
         "true\n",
     {"project.toml:6:10: ", "which [[files]] #1 (line 3) already installs"}},
    {"kind with a near miss",
     kProduct + kFiles + "kind = \"fonts\"\n",
     {"project.toml:5:8: ", "'fonts' is not a valid value of [[files]] #1 kind; did you mean \"font\"?"}},
    {"language by its English name",
     kProduct + "[ui]\nlanguages = [\"French\"]\n" + kFiles,
     {"project.toml:4:13: ", "unknown language \"French\"; did you mean \"Fran\u00e7ais\"?"}},
    {"undefined build-time value",
     "[product]\nname = \"Acme ${EDITON}\"\n" + kFiles,
     {"project.toml:2:8: ", "${EDITON} is not defined; give it with --define EDITON=VALUE"}},
    {"TOML syntax", kProduct + "version = \n" + kFiles, {"project.toml:3:"}},
};

class ProjectErrors : public ::testing::TestWithParam<ErrorCase> {};

// Runs once per row, with a TestProject of its own each time.
TEST_P(ProjectErrors, NameThePlaceAndWhatIsAllowed)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    // The licence row names this file 21 times; as it exists, the number of entries is the only
    // mistake.
    project.writeFile("l.txt", "licence");
    // Needs a host file system that accepts a question mark in a name.
    project.writeFile("odd/what?.txt", "odd");
    // The small and the capital letter must be two files on the host, so the file system has to
    // tell case apart. They clash only as installed names, where case is ignored beyond ASCII too.
    project.writeFile("dup/\u00e9.txt", "small e");
    project.writeFile("dup/\u00c9.txt", "capital E");
    project.writeProject(GetParam().project);
    // Loading has to come before messages() is read, since it is what fills the diagnostics.
    EXPECT_FALSE(project.load().has_value());
    std::string messages = project.messages();
    // Looks for each part anywhere in the joined messages, so the order of the parts and further
    // messages do not matter. With EXPECT, one run reports all the missing parts.
    for (const std::string& part : GetParam().expected)
        EXPECT_NE(messages.find(part), std::string::npos) << "missing \"" << part << "\" in:\n" << messages;
}

// Loading does not stop at the first mistake: errors from different tables are gathered and then
// put in the order of the file.
TEST(ProjectErrorOrder, MessagesComeInLineOrder)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeProject("[product]\nname = \"Acme\"\n[[files]]\nsource = \"dist/**\"\nkind = \"nope\"\n"
                         "[install]\nbitness = \"9\"\n[product2]\n");
    ASSERT_FALSE(project.load().has_value());
    std::vector<uint32_t> lines;
    for (const Diagnostic& diagnostic : project.diagnostics().sorted())
        lines.push_back(diagnostic.where.line);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << project.messages();
    // The count gives the order check its weight, because an empty list or a single line also
    // counts as sorted.
    EXPECT_EQ(project.diagnostics().errorCount(), 3u) << project.messages();
}

// Replaces the numeric suffix GoogleTest would use with a readable one: "wrong type" becomes
// wrong_type.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectErrors, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

}  // namespace
