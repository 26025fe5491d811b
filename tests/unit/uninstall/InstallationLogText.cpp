#include "tests/unit/uninstall/InstallationLogText.h"

#include <gtest/gtest.h>

#include "engine/InstallLog.h"
#include "engine/InstallSettings.h"
#include "engine/SequenceState.h"
#include "tests/unit/core/TestFolder.h"

namespace {

constexpr std::uint64_t kLogAlwaysWritten = 1ull << 6;

}  // namespace

InstallationLogText::InstallationLogText(const String& installDir)
{
    Sequence().installDir = installDir;
    Installation().script.productFlags |= kLogAlwaysWritten;
    EXPECT_TRUE(OpenTemporaryLog());
}

std::string InstallationLogText::Text()
{
    FinishLog(false, false);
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
        position += line.size();
    }
    return true;
}
