// Source patterns of [[files]].
#include "TestProject.h"

#include "builder/SourceGlob.h"

#include <gtest/gtest.h>

namespace {

// Returns the relative names, or a failure as a single element starting with "error: ", so that
// tests can compare both outcomes as lists. Skipped links are collected but not returned.
std::vector<std::string> expand(const TestProject& project, const std::string& pattern)
{
    std::vector<SourceFile> files;
    std::vector<std::filesystem::path> links;
    std::string error;
    if (!expandSource(project.folder(), pattern, files, links, error))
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
    // Names are relative to dist, the part of the pattern before the first wildcard, and the
    // comparison also fixes their order.
    EXPECT_EQ(expand(project, "dist/**"), (Names{"a.exe", "b.dll", "sub/c.dll", "sub/deep/d.txt"}));
    EXPECT_EQ(expand(project, "dist"), (Names{"a.exe", "b.dll", "sub/c.dll", "sub/deep/d.txt"}));
    EXPECT_EQ(expand(project, "dist/*.dll"), (Names{"b.dll"}));
    // "**" also stands for no folder at all, which is why b.dll directly in dist is matched along
    // with sub/c.dll.
    EXPECT_EQ(expand(project, "dist/**/*.dll"), (Names{"b.dll", "sub/c.dll"}));
    EXPECT_EQ(expand(project, "dist/?.exe"), (Names{"a.exe"}));
    // Without a wildcard the file's own folder is the fixed part, so only the file name remains.
    EXPECT_EQ(expand(project, "dist/sub/deep/d.txt"), (Names{"d.txt"}));
    EXPECT_EQ(expand(project, "dist/*.none")[0], "error: the pattern \"dist/*.none\" matches no file");
    EXPECT_EQ(expand(project, "nowhere/*")[0],
              "error: the folder \"nowhere\" of \"nowhere/*\" does not exist");
}

TEST(SourceGlob, AnExcludePatternWithAFolderMatchesTheWholeRelativePath)
{
    EXPECT_TRUE(excludedBy("**/*.pdb", "bin/app.pdb"));
    EXPECT_TRUE(excludedBy("**/*.pdb", "app.pdb"));
    EXPECT_TRUE(excludedBy("bin/*", "bin/app.pdb"));
    // The pattern is anchored at the start of the path: "bin" must be the first folder, not one
    // further down.
    EXPECT_FALSE(excludedBy("bin/*.pdb", "lib/bin/app.pdb"));
    EXPECT_TRUE(excludedBy("**/.git/**", "src/.git/config"));
}

TEST(SourceGlob, AnExcludePatternWithoutAFolderMatchesTheFileNameInEveryFolder)
{
    EXPECT_TRUE(excludedBy("*.pdb", "a/b/z.pdb"));
    EXPECT_TRUE(excludedBy("*.pdb", "z.pdb"));
    EXPECT_TRUE(excludedBy("Thumbs.db", "art/Thumbs.db"));
    // The name has to match to its end; ".pdb" in the middle is not enough.
    EXPECT_FALSE(excludedBy("*.pdb", "a/b/z.pdb.txt"));
}

TEST(SourceGlob, ALinkToNothingIsLeftOutAndListed)
{
    TestProject project;
    project.writeFile("dist/a.txt", "x");
    // create_symlink() does not require its target to exist, so gone.txt becomes a link that leads
    // nowhere.
    std::filesystem::create_symlink(project.path("dist/missing.txt"), project.path("dist/gone.txt"));
    std::vector<SourceFile> files;
    std::vector<std::filesystem::path> links;
    std::string error;
    // The dangling link does not make the expansion fail; it only moves from files to links, where
    // the caller can report it.
    ASSERT_TRUE(expandSource(project.folder(), "dist/*.txt", files, links, error)) << error;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].relative, "a.txt");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].filename(), "gone.txt");
}

}  // namespace
