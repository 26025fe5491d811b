#include "uninstall/UninstallMessages.h"

#include "core/Win32.h"
#include "session/StringTable.h"

namespace {

constexpr int kErrorCaptionString = 21;

}  // namespace

String TextWithArgument(int number, const String& argument)
{
    String text = Text(number);
    const int at = text.FindW(L"%s");
    if (at >= 0)
        text.ReplaceW(at, 2, argument.DataW(), argument.LengthW());
    return text;
}

void ShowUninstallError(const String& text, bool silent, bool errorBoxesWhenSilent)
{
    if (text.IsEmpty() || (silent && !errorBoxesWhenSilent))
        return;
    String caption = Text(kErrorCaptionString);
    if (caption.IsEmpty())
        caption = String(L"Error");
    ShowUninstallMessage(text, caption, MB_ICONERROR);
}

bool AskUninstallQuestion(const String& text, const String& caption)
{
    return MessageBoxW(nullptr, text.DataW(), caption.DataW(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ShowUninstallMessage(const String& text, const String& caption, unsigned icon)
{
    MessageBoxW(nullptr, text.DataW(), caption.DataW(), MB_OK | icon);
}
