// An in-process COM server that faults as soon as it is asked for a class
// object: stands in for a broken shell extension in the tests of the guarded
// integration steps.
#include <windows.h>

extern "C" __declspec(dllexport) HRESULT __stdcall DllGetClassObject(REFCLSID, REFIID, void** object)
{
    *object = nullptr;
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return E_FAIL;
}
