/*
 * Runs a table of texts and value lists through FillPlaceholders and compares each result with the
 * expected text. The rows cover filled and doubled percent signs, other letters left alone, and
 * lists that are too short or too long.
 */
#include "session/LocalisedFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FillCase {
    const wchar_t* text;
    // An initializer_list does not own its elements; here their arrays live as long as the
    // constant table.
    std::initializer_list<const wchar_t*> values;
    const wchar_t* expected;
};

const FillCase kFillCases[] = {
    {L"Needs %s-bit Windows.", {L"64"}, L"Needs 64-bit Windows."},
    {L"%s%s%s%s", {L"\r\n", L"C:\\App", L"\r\n\r\n", L"Go on?"}, L"\r\nC:\\App\r\n\r\nGo on?"},
    {L"%d of %u, %i", {L"1", L"2", L"3"}, L"1 of 2, 3"},
    {L"100%% done", {}, L"100% done"},
    {L"%x and %n stay", {L"unused"}, L"%x and %n stay"},
    {L"missing %s value", {}, L"missing  value"},
    {L"extra values", {L"a", L"b"}, L"extra values"},
    {L"trailing %", {L"a"}, L"trailing %"},
};

TEST(FillPlaceholders, FillsValuesInOrderAndNothingElse)
{
    for (const FillCase& c : kFillCases) {
        const String filled = FillPlaceholders(String(c.text), c.values);
        EXPECT_EQ(std::wstring(filled.DataW(), filled.LengthW()), c.expected) << "text: " << c.text;
    }
}

}  // namespace
