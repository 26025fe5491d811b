#include <gtest/gtest.h>

#include "core/String.h"

TEST(StringLifetime, EmptyIsNullAndReadsAsEmptyText)
{
    String s;
    EXPECT_EQ(s.Bytes(), nullptr);
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.Capacity(), 0);
    EXPECT_STREQ(s.Data(), "");
}
