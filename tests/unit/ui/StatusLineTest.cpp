/*
 * Checks that the status line and the progress bar, which keep their state between calls, give
 * back what was set last.
 */
#include "ui/ProgressBar.h"
#include "ui/StatusLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StatusLine, OwnTextReplacesTheNumberedStatusUntilTheNext)
{
    SetStatus(30);
    SetDetail(String(L"C:\\Product\\readme.txt"));
    // -1 means that own text has taken the number's place.
    EXPECT_EQ(CurrentStatus(), -1);
    EXPECT_EQ(std::wstring(CurrentStatusText().DataW()), L"C:\\Product\\readme.txt");
    SetStatus(31);
    EXPECT_EQ(CurrentStatus(), 31);
    EXPECT_TRUE(CurrentStatusText().IsEmpty());
}

TEST(ProgressBar, KeepsTheLastPosition)
{
    SetProgress(97);
    SetProgress(98);
    EXPECT_EQ(CurrentProgress(), 98);
}

}  // namespace
