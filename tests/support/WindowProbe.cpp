// A stand-in for a running program of a product: one top-level window of
// the class named by the first argument, titled "Palisade window probe".
// Its exit code tells how it ended: 10 on WM_CLOSE while the file named by
// the second argument did not exist yet, 20 on WM_CLOSE when it did, 30 on a
// WM_QUIT posted to its window.
#include <windows.h>

#include <string>

namespace {

std::wstring watchedFile;
int closedCode = 0;

LRESULT CALLBACK ProbeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        closedCode = GetFileAttributesW(watchedFile.c_str()) == INVALID_FILE_ATTRIBUTES ? 10 : 20;
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(closedCode);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    if (argc > 2)
        watchedFile = argv[2];
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ProbeProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = argv[1];
    if (!RegisterClassW(&windowClass))
        return 3;
    if (!CreateWindowW(argv[1], L"Palisade window probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                       nullptr, windowClass.hInstance, nullptr))
        return 4;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return closedCode != 0 ? closedCode : 30;
}
