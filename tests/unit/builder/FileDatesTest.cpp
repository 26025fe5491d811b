// Dates of file records and of the uninstaller: from the files, capped by
// SOURCE_DATE_EPOCH, always in UTC.
#include "TestProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

// Fixes the clock values a build may put into an installer, by building tiny projects and reading
// the dates back. One test stamps the source file with a known second, the other passes an epoch
// as the second argument of build.
TEST(FileDates, FileDatesComeFromTheFilesInUtc)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    // 2001-09-09 01:46:40 UTC
    fs::last_write_time(
        project.path("dist/app.exe"),
        fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1000000000))));
    project.writeProject("[product]\nname = \"Acme\"\n[[files]]\nsource = \"dist/**\"\n");
    format::InstallerContents contents = project.readBack(project.build());
    EXPECT_EQ(contents.files[0].dateTime, (format::DateFields{2001, 9, 9, 1, 46, 40}));
    EXPECT_EQ(contents.script.uninstallerDate.month, 0);  // no date without SOURCE_DATE_EPOCH
}

TEST(FileDates, SourceDateEpochCapsFileDatesAndDatesTheUninstaller)
{
    TestProject project;
    project.writeFile("dist/app.exe", "app");
    project.writeProject("[product]\nname = \"Acme\"\n[[files]]\nsource = \"dist/**\"\n");
    // 1970 had 365 days, so 86400 * 365 seconds is the first second of 1971. The file was written
    // just now, which is later, so its date is lowered to the cap.
    format::InstallerContents contents = project.readBack(project.build("setup.exe", 86400 * 365));
    EXPECT_EQ(contents.files[0].dateTime, (format::DateFields{1971, 1, 1, 0, 0, 0}));
    EXPECT_EQ(contents.script.uninstallerDate, (format::DateFields{1971, 1, 1, 0, 0, 0}));
}
