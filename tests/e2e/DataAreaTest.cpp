// The data area is read only once the installation has begun: its damage
// ends an automatic installation with the corrupt-installer message all the
// same, before the damaged file or, for the end checks, after the last one.
#include "tests/e2e/ProductInstallation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using format::WriterFault;

struct DamageCase {
    WriterFault fault;
    int code;
    bool filesWritten;
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << "code " << c.code;
}

class DamagedDataArea : public ProductInstallation, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedDataArea, EndsTheInstallationWithItsCode)
{
    options_.faults = {GetParam().fault};
    const ProgramResult run = Run(L"/a /d:\"" + Path(L"app") + L"\"");
    EXPECT_EQ(run.exitCode, 1u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    const std::wstring ending = L"Error code: " + std::to_wstring(GetParam().code);
    const std::wstring& text = run.dialogs[0].text;
    EXPECT_TRUE(text.size() >= ending.size() &&
                text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
        << std::string(text.begin(), text.end());
    if (GetParam().filesWritten)
        ExpectInstalledIn(Path(L"app"));
    else
        ExpectNothingIn(Path(L"app"));
}

const DamageCase kDamageCases[] = {
    {WriterFault::DataAreaChecksumWrong, 55, false},
    {WriterFault::ContentChecksumWrong, 100, false},
    {WriterFault::ExtraBlockAtEnd, 80, true},
};

INSTANTIATE_TEST_SUITE_P(Table, DamagedDataArea, ::testing::ValuesIn(kDamageCases));

}  // namespace
