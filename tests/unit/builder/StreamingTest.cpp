// Contents stream through many small blocks, packed in parallel, and come
// back whole.
#include "TestProject.h"

#include "format/ArchiveWriter.h"
#include "format/Checksum.h"
#include "tests/unit/format/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

TEST(Streaming, RecordsStraddlingManySmallBlocksComeBackWhole)
{
    TestProject project;
    // 3,145,731 bytes are 768 blocks of 4096 and 3 bytes more, so the content cannot end on a
    // block boundary by itself.
    std::string large(3 * 1024 * 1024 + 3, '\0');
    std::mt19937 random(11);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i % 7 == 0 ? random() : 'x');
    project.writeFile("dist/large.bin", large);
    project.writeFile("dist/empty.txt", "");
    project.writeFile("dist/small.txt", "small");
    project.writeProject(R"(
[product]
name = "Blocks"
[build]
block_size = 4096
[[files]]
source = "dist/**"
)");
    format::InstallerContents contents = project.readBack(project.build());
    ASSERT_EQ(contents.files.size(), 3u);
    // Records come back in name order: empty.txt, large.bin, small.txt. The empty file must keep
    // its record although it adds no content.
    EXPECT_TRUE(contents.files[0].content.empty());
    EXPECT_EQ(std::string(contents.files[1].content.begin(), contents.files[1].content.end()), large);
    EXPECT_EQ(std::string(contents.files[2].content.begin(), contents.files[2].content.end()), "small");
}

TEST(Streaming, UncompressedAndEncipheredArchivesReadBack)
{
    // Each text is a set of lines for the [build] table. The second pairs the cipher with small
    // blocks, so 10,000 bytes of content extend over several of them.
    for (const char* build : {"compress = false", "cipher_key = \"00112233445566ff\"\nblock_size = 4096"}) {
        TestProject project;
        project.writeFile("dist/data.bin", std::string(10000, 'q'));
        project.writeProject(std::string("[product]\nname = \"Plain\"\n[build]\n") + build +
                             "\n[[files]]\nsource = \"dist/**\"\n");
        format::InstallerContents contents = project.readBack(project.build());
        ASSERT_EQ(contents.files.size(), 1u) << build;
        EXPECT_EQ(contents.files[0].content, format::Bytes(10000, 'q')) << build;
    }
}

// The streaming writer lays out exactly what format's in-memory writer does.
TEST(Streaming, SameBytesAsTheInMemoryWriter)
{
    // Each variant goes at the very end of the project file, after "[build]". That lets the last
    // one open an [install] table of its own without pulling later lines into it.
    for (const char* build :
         {"block_size = 4096", "compress = false", "cipher_key = \"00112233445566ff\"\nblock_size = 5000",
          "cipher_key = \"00112233445566ff\"\n[install]\ndata_from_file = true"}) {
        TestProject project;
        project.writeFile("dist/a.bin", std::string(20000, 'a'));
        project.writeFile("dist/b.txt", "bee");
        project.writeProject(
            std::string("[product]\nname = \"Same\"\n[[files]]\nsource = \"dist/**\"\n[build]\n") + build +
            "\n");
        format::Bytes streamed = project.build();
        // build() keeps its plan to itself, so the unchanged project is loaded again to give the
        // in-memory writer the same input.
        std::optional<BuildPlan> plan = project.load();
        ASSERT_TRUE(plan) << project.messages();
        format::ArchiveContents contents;
        contents.productFlags2 = plan->archiveFlags;
        if (plan->cipherKey)
            contents.cipherKey = *plan->cipherKey;
        contents.script = plan->script;
        for (const PlannedFile& file : plan->files) {
            // The plan's record carries the metadata but not the content, which is read from the
            // source file here.
            contents.files.push_back(file.record);
            contents.files.back().content = readBytes(file.source);
        }
        format::WriterOptions options;
        // Block size and compression level both shape the packed bytes, so they must come from the
        // plan for the comparison to hold. The stub is the same one that build() uses.
        options.blockSize = plan->blockSize;
        options.compressionLevel = plan->compressionLevel;
        format::WriteResult inMemory =
            format::writeInstaller(format::test::stubExecutable(), contents, options);
        ASSERT_TRUE(inMemory.ok) << inMemory.error;
        EXPECT_EQ(streamed, inMemory.bytes) << build;
    }
}
