// Every message box of the system goes through one presenter, so that the
// user interface can give them the run's look (icons, owner, centring,
// localised buttons). Until one is set, a plain system box is shown.
#pragma once

using MessageBoxPresenter = int (*)(const wchar_t* text, const wchar_t* caption, unsigned style);

void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// MessageBoxW's style bits and results (IDOK, IDYES, ...).
int ShowMessageBox(const wchar_t* text, const wchar_t* caption, unsigned style);
