// The crash-report form's four fields.
#include "crash/CrashForm.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds crash forms from settings, a report and the user's answers, and compares the sender,
// body, subject and headers with literal text. The boundary tests then pass forms to FormBoundary,
// which must return a string that occurs in none of the four fields. Text copies by the stored
// length, so line ends and trailing blanks take part in each comparison.
std::string Text(const String& text)
{
    return std::string(text.Data(), static_cast<size_t>(text.Length()));
}

// The blanks and tab after the header are there on purpose: the expected headers have them trimmed
// and a line end added.
const CrashReportSettings kSettings = {"Maker", "crash@example.test", "X-Quorvane-Internal: 2  \t", ""};

}  // namespace

TEST(CrashForm, HoldsTheFieldsForEachCombinationOfEmailAndComments)
{
    const std::string report = "Exception: Illegal memory access.\r\n\r\nProduct: Palisade Setup \r\n";
    const struct {
        const char* email;
        const char* comments;
        std::string body;
        std::string headers;
    } cases[] = {
        {"", "", report, "X-Quorvane-Internal: 2\r\n"},
        {"user@example.test", "", report + "\r\nEmail: user@example.test\r\n",
         "X-Quorvane-Internal: 2\r\nX-Exception-Email: user@example.test\r\nReply-To: user@example.test\r\n"},
        {"", "It broke.\r\nTwice.", report + "\r\nComments:\r\nIt broke.\r\nTwice.",
         "X-Quorvane-Internal: 2\r\n"},
        {"a&b%c^(d)!'e;f@example.test", "--AaB03x\r\nAaB03x--",
         report + "\r\nEmail: a&b%c^(d)!'e;f@example.test\r\n\r\nComments:\r\n--AaB03x\r\nAaB03x--",
         "X-Quorvane-Internal: 2\r\nX-Exception-Email: a&b%c^(d)!'e;f@example.test\r\n"
         "Reply-To: a&b%c^(d)!'e;f@example.test\r\n"},
    };
    for (const auto& entry : cases) {
        const CrashForm form = BuildCrashForm(kSettings, String(report.c_str()), String(entry.email),
                                              String(entry.comments), String("Acme Setup (1).exe"));
        EXPECT_EQ(Text(form.from), "crash@example.test");
        EXPECT_EQ(Text(form.body), entry.body);
        EXPECT_EQ(Text(form.subject), "Exception - Installer 31.0.5: Acme Setup (1).exe");
        EXPECT_EQ(Text(form.headers), entry.headers);
    }
}

TEST(CrashForm, AnEmptyHeaderLineLeavesOnlyTheEmailHeaders)
{
    // A line of blanks must vanish altogether, because an empty line among headers would end the
    // header block early.
    const CrashReportSettings settings = {"", "", "   ", ""};
    EXPECT_EQ(Text(BuildCrashForm(settings, String("r"), String(), String(), String("s.exe")).headers), "");
    EXPECT_EQ(Text(BuildCrashForm(settings, String("r"), String("u@x"), String(), String("s.exe")).headers),
              "X-Exception-Email: u@x\r\nReply-To: u@x\r\n");
}

TEST(CrashForm, TheBoundaryIsOneThatNoFieldHolds)
{
    // Candidates are tried as AaB03x, AaB03x1, AaB03x2 and so on, with case taken into account.
    // "AaB03x2 only" already contains the bare AaB03x, so that is rejected and AaB03x1 is the
    // first one free.
    const struct {
        const char* comments;
        const char* boundary;
    } cases[] = {
        {"", "AaB03x"},
        {"aab03x in another case", "AaB03x"},
        {"--AaB03x\r\n", "AaB03x1"},
        {"AaB03x AaB03x1 AaB03x2", "AaB03x3"},
        {"AaB03x2 only", "AaB03x1"},
    };
    for (const auto& entry : cases) {
        const CrashForm form = BuildCrashForm(kSettings, String("Exception: \r\n"), String(),
                                              String(entry.comments), String("setup.exe"));
        EXPECT_EQ(Text(FormBoundary(form)), entry.boundary) << entry.comments;
    }
    // The body, subject and headers block suffixes 1, 2 and 3, so leaving one of them out of the
    // search would return its suffix and not 4.
    CrashForm inEveryField;
    inEveryField.from.Assign("AaB03x");
    inEveryField.body.Assign("AaB03x1");
    inEveryField.subject.Assign("AaB03x2");
    inEveryField.headers.Assign("X-AaB03x3: 1");
    EXPECT_EQ(Text(FormBoundary(inEveryField)), "AaB03x4");
}
