// Products beyond what the 32-bit engine is known to install get a warning.
#include "builder/SizeGuard.h"

#include <gtest/gtest.h>

namespace {

// Builds a plan with a single file that need not exist on disk, since the check works from the
// recorded size. The origin supplies the "project.toml:7:1" prefix of the expected message.
BuildPlan planWithFile(uint64_t size)
{
    BuildPlan plan;
    PlannedFile file;
    file.source = "dist/huge.bin";
    file.size = size;
    file.origin = {"project.toml", 7, 1};
    plan.files.push_back(file);
    return plan;
}

TEST(SizeGuard, WarnsAboutAFileBeyond512MiB)
{
    // The limit is inclusive: 536,870,912 bytes give no message, one byte more gives one.
    Diagnostics atLimit, beyond;
    warnAboutFileSizes(planWithFile(kLargestSafeFile), atLimit);
    warnAboutFileSizes(planWithFile(kLargestSafeFile + 1), beyond);
    EXPECT_TRUE(atLimit.sorted().empty());
    ASSERT_EQ(beyond.sorted().size(), 1u);
    // ok() stays true although a message was recorded, so a warning does not stop the build.
    EXPECT_TRUE(beyond.ok());
    EXPECT_EQ(beyond.sorted()[0].code, "size-limit");
    EXPECT_EQ(formatDiagnostic(beyond.sorted()[0])
                  .rfind("project.toml:7:1: warning: dist/huge.bin has 536870913 bytes (512 MiB); "
                         "the engine installs files up to 512 MiB reliably",
                         0),
              0u);
}

TEST(SizeGuard, WarnsAboutADataAreaBeyond1GiB)
{
    // Same inclusive limit as for single files, applied to the data area as a whole.
    Diagnostics atLimit, beyond;
    warnAboutDataArea(kLargestSafeDataArea, atLimit);
    warnAboutDataArea(kLargestSafeDataArea + 1, beyond);
    EXPECT_TRUE(atLimit.sorted().empty());
    ASSERT_EQ(beyond.sorted().size(), 1u);
    EXPECT_NE(beyond.sorted()[0].text.find("\"Out Of Memory\": split the product"), std::string::npos);
}

}  // namespace
