// Walks an installer's wizard like a user who accepts every page: prints
// each page's caption and texts, saves a picture of it, presses Next (Yes or
// OK in message boxes; the progress page only has its picture taken) and
// reports the installer's exit code.
//   wizard-walk <installer.exe> <picture folder> [installer switches]
#include "tests/gui/PageDriver.h"

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text)
{
    std::string out(static_cast<size_t>(text.size()) * 4 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

int AcceptButton(const PageView& view)
{
    if (view.kind != PageKind::MessageBox)
        return 1001;
    for (int id : {IDYES, IDOK})
        if (view.Has(id))
            return id;
    return IDOK;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: wizard-walk <installer.exe> <picture folder> [switches]\n");
        return 2;
    }
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    for (int i = 3; i < argc; ++i)
        command += L" " + std::wstring(argv[i]);
    InstallerProcess installer(command);
    if (!installer.Started()) {
        std::fprintf(stderr, "wizard-walk: the installer did not start\n");
        return 2;
    }
    int number = 0;
    while (HWND window = installer.NextWindow()) {
        const PageView view = ReadPage(window);
        ++number;
        wchar_t name[64];
        swprintf(name, 64, L"\\%02d-%hs.png", number, PageKindName(view.kind));
        std::wstring picture = std::wstring(argv[2]) + name;
        for (wchar_t& c : picture)
            if (c == L' ')
                c = L'-';
        const bool saved = SaveScreenshot(window, picture);
        // The whole screen too: the page on the installer's background window.
        SaveScreenArea(GetDesktopWindow(), picture.substr(0, picture.size() - 4) + L"-screen.png");
        std::printf("%2d. %s page \"%s\"%s\n", number, PageKindName(view.kind), Utf8(view.caption).c_str(),
                    saved ? "" : " (no picture)");
        for (const ControlInfo& control : view.controls)
            if (!control.text.empty() && control.visible)
                std::printf("      %4d  %s\n", control.id, Utf8(control.text).substr(0, 100).c_str());
        std::fflush(stdout);
        // The progress page stays while the work goes on; it asks nothing.
        if (view.kind == PageKind::Progress)
            continue;
        Press(window, AcceptButton(view));
        WaitUntilClosed(window);
    }
    const DWORD code = installer.WaitForExit();
    std::printf("installer exit code %lu\n", static_cast<unsigned long>(code));
    return 0;
}
