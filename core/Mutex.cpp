/*
 * Keeps a Win32 mutex handle and a flag for holding it in step, so that Close releases only what
 * was acquired.
 */
#include "core/Mutex.h"

bool Mutex::Create(const char* name, bool own)
{
    if (!name || !*name)
        return false;
    Close();
    handle_ = CreateMutexA(nullptr, own, name);
    if (!handle_)
        return false;
    // An existing name still yields a handle; only the last error tells, so nothing may run in
    // between.
    if (own && GetLastError() == ERROR_ALREADY_EXISTS)
        return false;
    owned_ = own;
    return true;
}

bool Mutex::Wait(DWORD ms)
{
    if (owned_)
        return true;
    if (!handle_)
        return false;
    const DWORD result = WaitForSingleObject(handle_, ms);
    if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED)
        return false;
    owned_ = true;
    return true;
}

void Mutex::Close()
{
    if (owned_)
        ReleaseMutex(handle_);
    if (handle_)
        CloseHandle(handle_);
    handle_ = nullptr;
    owned_ = false;
}
