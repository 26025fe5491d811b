/*
 * Puts the form together from the settings and the user's input, then finds a boundary for it.
 * FormBoundary searches the finished texts, so it must run after the last change to any field.
 */
#include "crash/CrashForm.h"

#include "format/Codes.h"

namespace {

constexpr char kBoundary[] = "AaB03x";

bool AnyFieldHolds(const CrashForm& form, const String& text)
{
    for (const String* field : {&form.from, &form.body, &form.subject, &form.headers}) {
        if (field->Contains(text.Data()))
            return true;
    }
    return false;
}

}  // namespace

CrashForm BuildCrashForm(const CrashReportSettings& settings, const String& report, const String& email,
                         const String& comments, const String& programFileName)
{
    CrashForm form;
    form.from.Assign(settings.senderAddress);

    form.body = report;
    if (!email.IsEmpty())
        form.body.AppendAll("\r\nEmail: ", email.Data(), "\r\n", nullptr);
    if (!comments.IsEmpty())
        form.body.AppendAll("\r\nComments:\r\n", comments.Data(), nullptr);

    const String version(format::kEngineVersion.data(), static_cast<int>(format::kEngineVersion.size()));
    form.subject.Format("Exception - Installer %s: %s", version.Data(), programFileName.Data());

    form.headers.Assign(settings.internalHeaderLine);
    // Trimming first gives the setting one line end whether or not it brought its own; a blank
    // setting adds no line.
    form.headers.TrimRight();
    if (!form.headers.IsEmpty())
        form.headers.Append("\r\n", 2);
    if (!email.IsEmpty())
        form.headers.AppendAll("X-Exception-Email: ", email.Data(), "\r\nReply-To: ", email.Data(), "\r\n",
                               nullptr);
    return form;
}

String FormBoundary(const CrashForm& form)
{
    String boundary(kBoundary);
    // The loop ends because the fields are finite. If the report quotes AaB03x, AaB03x1 is tried
    // next; a field with AaB03x12 rules that out too, as it contains it.
    for (int counter = 1; AnyFieldHolds(form, boundary); ++counter)
        boundary.Format("%s%d", kBoundary, counter);
    return boundary;
}
