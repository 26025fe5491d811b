/*
 * Hands each ShowMessageBox call to the stored presenter, or, while that is null, sets the arrow
 * cursor and shows an ownerless system box.
 */
#include "core/MessageBox.h"

#include "core/Win32.h"

namespace {

MessageBoxPresenter presenter = nullptr;

}  // namespace

void SetMessageBoxPresenter(MessageBoxPresenter newPresenter)
{
    presenter = newPresenter;
}

int ShowMessageBox(const wchar_t* text, const wchar_t* caption, unsigned style)
{
    if (presenter)
        return presenter(text, caption, style);
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    return MessageBoxW(nullptr, text, caption, style);
}
