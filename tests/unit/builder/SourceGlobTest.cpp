// Source patterns of [[files]].
#include "TestProject.h"

#include "builder/SourceGlob.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> expand(const TestProject& project, const std::string& pattern)
{
    std::vector<SourceFile> files;
    std::string error;
    if (!expandSource(project.folder(), pattern, files, error))
        return {"error: " + error};
    std::vector<std::string> names;
    for (const SourceFile& file : files)
        names.push_back(file.relative);
    return names;
}

TEST(SourceGlob, PatternsSelectFilesRelativeToTheirFixedFolder)
{
    TestProject project;
    for (const char* file :
         {"dist/a.exe", "dist/b.dll", "dist/sub/c.dll", "dist/sub/deep/d.txt", "other.txt"})
        project.writeFile(file, "x");
    using Names = std::vector<std::string>;
    EXPECT_EQ(expand(project, "dist/**"), (Names{"a.exe", "b.dll", "sub/c.dll", "sub/deep/d.txt"}));
    EXPECT_EQ(expand(project, "dist"), (Names{"a.exe", "b.dll", "sub/c.dll", "sub/deep/d.txt"}));
    EXPECT_EQ(expand(project, "dist/*.dll"), (Names{"b.dll"}));
    EXPECT_EQ(expand(project, "dist/**/*.dll"), (Names{"b.dll", "sub/c.dll"}));
    EXPECT_EQ(expand(project, "dist/?.exe"), (Names{"a.exe"}));
    EXPECT_EQ(expand(project, "dist/sub/deep/d.txt"), (Names{"d.txt"}));
    EXPECT_EQ(expand(project, "dist/*.none")[0], "error: the pattern \"dist/*.none\" matches no file");
    EXPECT_EQ(expand(project, "nowhere/*")[0],
              "error: the folder \"nowhere\" of \"nowhere/*\" does not exist");
}

TEST(SourceGlob, ExclusionPatternsMatchWholeRelativePaths)
{
    EXPECT_TRUE(matchesPattern("**/*.pdb", "bin/app.pdb"));
    EXPECT_TRUE(matchesPattern("**/*.pdb", "app.pdb"));
    EXPECT_FALSE(matchesPattern("*.pdb", "bin/app.pdb"));
    EXPECT_TRUE(matchesPattern("bin/*", "bin/app.pdb"));
}

}  // namespace
