/*
 * Checks the fatal error functions, which end the process and so have to run in a child through
 * EXPECT_EXIT. The child starts the capture as its first step, and the parent compares the whole
 * message afterwards. The pattern given to EXPECT_EXIT is only a rough check on stderr; an empty
 * one accepts whatever was printed.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Fatal.h"
#include "core/String.h"
#include "FatalCapture.h"

TEST(FatalDeath, FatalErrorFormatsAndExitsWithOne)
{
    EXPECT_EXIT(
        {
            StartFatalCapture();
            FatalError("Vector<%s>[%d]\r\nmax_index = %d", "String", 7, 6);
        },
        testing::ExitedWithCode(1), "Vector<String>");
    EXPECT_EQ(CapturedFatalMessage(), "Vector<String>[7]\r\nmax_index = 6");
}

// No capture is started, so no handler is set by this test; the exit code must not depend on one.
TEST(FatalDeath, WithoutHandlerTheProcessStillEndsWithOne)
{
    EXPECT_EXIT(FatalError("silent"), testing::ExitedWithCode(1), "");
}

// 5000 characters go in and the first 4095 come out; the rest is dropped and the exit code is
// still 1.
TEST(FatalDeath, MessageIsCutAt4095Characters)
{
    EXPECT_EXIT(
        {
            StartFatalCapture();
            const std::string longText(5000, 'x');
            FatalError("%s", longText.c_str());
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(CapturedFatalMessage(), std::string(4095, 'x'));
}

TEST(FatalDeath, InternalFatalErrorNamesModuleAndLine)
{
    EXPECT_EXIT(
        {
            StartFatalCapture();
            InternalFatalError("mw_thread", 123);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(CapturedFatalMessage(), "Internal Fatal Error\r\nModule: mw_thread\r\nLine: 123");
}

// The handler itself raises a fatal error. If that called the handler again, the capture file
// would be rewritten with "second", so finding "first" proves that it ran once.
TEST(FatalDeath, FailureInsideTheHandlerShowsNoSecondMessage)
{
    EXPECT_EXIT(
        {
            StartFatalCapture();
            SetFatalMessageHandler([](const char* message) {
                // Has to come before the nested call, which does not return.
                CaptureFatalMessage(message);
                FatalError("second");
            });
            FatalError("first");
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(CapturedFatalMessage(), "first");
}

TEST(FatalDeath, WideMessageGoesToTheWideHandler)
{
    EXPECT_EXIT(
        {
            StartFatalCapture();
            SetWideFatalMessageHandler([](const wchar_t* message) {
                // The capture takes narrow text, so the message is converted to UTF-8, code page
                // 65001. The a-umlaut becomes the two bytes C3 A4 expected below.
                String narrow;
                String::WideToMulti(message, kWholeText, narrow, 65001);
                CaptureFatalMessage(narrow.Data());
            });
            FatalErrorW(L"%s: %d", L"Datei \u00e4", 5);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(CapturedFatalMessage(), "Datei \xc3\xa4: 5");
}

// Runs in the test process itself and expects that no name was set before. Passing null brings
// back the empty name, which also restores the starting state.
TEST(Fatal, ProgramName)
{
    EXPECT_STREQ(ProgramName(), "");
    SetProgramName("Palisade Setup");
    EXPECT_STREQ(ProgramName(), "Palisade Setup");
    SetProgramName(nullptr);
    EXPECT_STREQ(ProgramName(), "");
}
