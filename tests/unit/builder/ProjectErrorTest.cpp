// A project with a mistake builds nothing; the message names the file, the
// line and column, what is wrong and what is allowed.
#include "TestProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ErrorCase {
    const char* what;
    std::string project;
    std::vector<std::string> expected;  // parts of the message
};

const std::string kProduct = "[product]\nname = \"Acme\"\n";
const std::string kFiles = "[[files]]\nsource = \"dist/**\"\n";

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
    {"TOML syntax", kProduct + "version = \n" + kFiles, {"project.toml:3:"}},
};

class ProjectErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ProjectErrors, NameThePlaceAndWhatIsAllowed)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeFile("l.txt", "licence");
    project.writeFile("odd/what?.txt", "odd");
    project.writeProject(GetParam().project);
    EXPECT_FALSE(project.load().has_value());
    std::string messages = project.messages();
    for (const std::string& part : GetParam().expected)
        EXPECT_NE(messages.find(part), std::string::npos) << "missing \"" << part << "\" in:\n" << messages;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectErrors, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

}  // namespace
