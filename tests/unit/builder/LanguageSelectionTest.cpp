// The builder carries every pack of languages/ and puts the chosen ones into
// the script in the order the project gives.
#include "TestProject.h"

#include "builder/LanguagePacks.h"
#include "builder/TextEncoding.h"

#include <gtest/gtest.h>

#include <filesystem>

// Checks the language packs from both ends: the list compiled into the builder against the TOML
// files in the source tree, and the languages of a built script against that list. A pack file
// added to the folder but not carried by the builder makes the counts differ.
TEST(LanguageSelection, EveryPackOfTheLanguagesFolderIsBuiltIn)
{
    size_t files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PROJECT_SOURCE) / "languages"))
        if (entry.path().extension() == ".toml")
            ++files;
    EXPECT_EQ(builtInLanguagePacks().size(), files);
    EXPECT_NE(findLanguagePack("English"), nullptr);
}

TEST(LanguageSelection, ChosenPacksBecomeTheScriptsLanguages)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    std::string names;
    // Joins the names as quoted TOML array items with a comma before all but the first, in pack
    // order, which lets the loop below compare index by index.
    for (const LanguagePack& pack : builtInLanguagePacks())
        names += (names.empty() ? "\"" : ", \"") + pack.name + "\"";
    project.writeProject("[product]\nname = \"Acme\"\n[ui]\nlanguages = [" + names +
                         "]\n[[files]]\nsource = \"dist/**\"\n");
    format::InstallerContents contents = project.readBack(project.build());
    const format::Script& script = contents.script;
    ASSERT_EQ(script.languageNames.size(), builtInLanguagePacks().size());
    for (size_t i = 0; i < builtInLanguagePacks().size(); ++i) {
        const LanguagePack& pack = builtInLanguagePacks()[i];
        EXPECT_EQ(script.languageNames[i], toUtf16(pack.name));
        // at(0) throws if a pack lacks string 0, so such a pack fails the test too.
        EXPECT_EQ(script.localisedString(0, i), toUtf16(pack.strings.at(0))) << pack.name;
    }
}
