// Death tests hand the fatal message from the dying child to the parent
// through a file: the child installs CaptureFatalMessage as the handler, the
// parent reads the file after EXPECT_EXIT. The message also goes to stderr.
// Each test has its own file, so that tests may run side by side.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Fatal.h"

inline std::string FatalCapturePath()
{
    const char* temp = std::getenv("TEMP");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(temp ? temp : ".") + "\\core_tests_" + test->test_suite_name() + "_" + test->name() +
           ".txt";
}

inline void CaptureFatalMessage(const char* message)
{
    if (FILE* file = std::fopen(FatalCapturePath().c_str(), "wb")) {
        std::fputs(message, file);
        std::fclose(file);
    }
    std::fputs(message, stderr);
    std::fflush(stderr);
}

inline void StartFatalCapture()
{
    std::remove(FatalCapturePath().c_str());
    SetFatalMessageHandler(&CaptureFatalMessage);
}

inline std::string CapturedFatalMessage()
{
    std::string text;
    if (FILE* file = std::fopen(FatalCapturePath().c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
        std::remove(FatalCapturePath().c_str());
    }
    return text;
}
