/*
 * Prepares the session's shared state so that a log gets written, and later turns the finished log
 * into a string that HasInOrder searches from front to back.
 */
#include "tests/unit/uninstall/InstallationLogText.h"

#include <gtest/gtest.h>

#include "format/ProductFlags.h"
#include "session/InstallLog.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"
#include "tests/unit/core/TestFolder.h"

namespace {

}  // namespace

InstallationLogText::InstallationLogText(const String& installDir)
{
    Sequence().installDir = installDir;
    // The flag is added to the product flags already set.
    Installation().script.productFlags |= format::product_flag::AlwaysWriteInstallLog;
    EXPECT_TRUE(OpenTemporaryLog());
}

std::string InstallationLogText::Text()
{
    FinishLog(false, false, nullptr);
    std::string text = ReadFixture(InstallLogPathW());
    ::DeleteFileW(InstallLogPathW().DataW());
    return text;
}

bool HasInOrder(const std::string& text, std::initializer_list<std::string> lines)
{
    size_t position = 0;
    for (const std::string& line : lines) {
        position = text.find(line, position);
        if (position == std::string::npos)
            return false;
        // The search goes on behind the match, so two equal lines need two occurrences.
        position += line.size();
    }
    return true;
}
