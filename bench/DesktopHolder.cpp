// Holds Wine's desktop for the whole benchmark series: a process that uses
// the desktop keeps Wine's desktop process alive, so that no measured run
// pays its start-up again. Sleeps until it is ended.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    GetDesktopWindow();
    for (;;)
        Sleep(INFINITE);
}
