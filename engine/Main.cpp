/*
 * Enters the program and passes control to RunEngine, with the instance handle as the only
 * argument used.
 */
#include "engine/Startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    RunEngine(instance);
}
