/*
 * Owns one kernel semaphore handle. Release and Wait return false while it is null, and a failed
 * Create leaves it null, the old handle being closed already.
 */
#include "core/Semaphore.h"

#include <climits>

bool Semaphore::Create(long initialCount, const char* name)
{
    Close();
    handle_ = CreateSemaphoreA(nullptr, initialCount, LONG_MAX, name);
    return handle_ != nullptr;
}

bool Semaphore::Release(long count)
{
    return handle_ && ReleaseSemaphore(handle_, count, nullptr);
}

bool Semaphore::Wait(DWORD ms)
{
    return handle_ && WaitForSingleObject(handle_, ms) == WAIT_OBJECT_0;
}

void Semaphore::Close()
{
    if (handle_)
        CloseHandle(handle_);
    handle_ = nullptr;
}
