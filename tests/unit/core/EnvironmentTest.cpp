/*
 * Checks expansion of %NAME% references and the reading of single variables. Each test first sets
 * or deletes its own variables in the process environment, then calls the function and inspects
 * the output string.
 */
#include "core/Environment.h"

#include <gtest/gtest.h>

#include "core/SystemFolders.h"
#include "core/Win32.h"

namespace {

String Repeated(wchar_t c, int count)
{
    String text;
    text.SetLengthW(count);
    for (int i = 0; i < count; ++i)
        text.SetAtW(i, c);
    return text;
}

// A name that is not set stays in the text with its percent signs. The folder is compared without
// regard to case, since the two sources may spell it differently.
TEST(Environment, ExpandsVariablesOfTheProcess)
{
    SetEnvironmentVariableW(L"PALISADE_EXPAND", L"value");
    String out;
    ASSERT_TRUE(ExpandEnvironment("[%PALISADE_EXPAND%] %PALISADE_UNSET_NAME%", out));
    EXPECT_STREQ("[value] %PALISADE_UNSET_NAME%", out.Data());
    ASSERT_TRUE(ExpandEnvironmentW(L"%windir%\\x", out));
    String expected = WindowsFolderW();
    expected.AppendW(L"\\x");
    EXPECT_TRUE(out.EqualsNoCaseW(expected.DataW()));
}

// 16000 characters fit, but two copies, 32000, are already refused. Both overloads must then leave
// the output as it was, with no part of the result in it.
TEST(Environment, ExpansionLongerThan32000CharactersFails)
{
    SetEnvironmentVariableW(L"PALISADE_LONG", Repeated(L'x', 16000).DataW());
    String out(L"untouched");
    EXPECT_TRUE(ExpandEnvironmentW(L"%PALISADE_LONG%", out));
    EXPECT_EQ(16000, out.LengthW());
    out.AssignW(L"untouched");
    EXPECT_FALSE(ExpandEnvironmentW(L"%PALISADE_LONG%%PALISADE_LONG%", out));
    EXPECT_FALSE(ExpandEnvironment("%PALISADE_LONG%%PALISADE_LONG%", out));
    EXPECT_STREQ(L"untouched", out.DataW());
}

TEST(Environment, ReadsSetEmptyAndMissingVariables)
{
    SetEnvironmentVariableW(L"PALISADE_SET", L"some value");
    SetEnvironmentVariableW(L"PALISADE_EMPTY", L"");
    // A null value deletes the variable, even one inherited from the parent process. An empty
    // value, as above, still counts as set, so reading it returns true with empty text.
    SetEnvironmentVariableW(L"PALISADE_MISSING", nullptr);
    String out;
    ASSERT_TRUE(GetEnvironment(L"PALISADE_SET", out));
    EXPECT_STREQ(L"some value", out.DataW());
    ASSERT_TRUE(GetEnvironment(L"PALISADE_EMPTY", out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(GetEnvironment(L"PALISADE_MISSING", out));
}

}  // namespace
