/*
 * Runs CallAddress on a worker thread, which discards the result, so the starter cannot learn from
 * it whether the request succeeded.
 */
#include "net/BackgroundCall.h"

#include "net/AddressCall.h"

namespace {

class AddressCallThread final : public WorkerThread {
public:
    AddressCallThread(const String& url, int fetchFlags, std::uint32_t timeoutMs)
        : WorkerThread("address call"), url_(url), fetchFlags_(fetchFlags), timeoutMs_(timeoutMs)
    {
    }

protected:
    void Run() override { CallAddress(url_, fetchFlags_, timeoutMs_); }

private:
    // Held as members, because the caller's arguments may be gone while the request still runs.
    const String url_;
    const int fetchFlags_;
    const std::uint32_t timeoutMs_;
};

}  // namespace

Thread* StartBackgroundCall(const String& url, int fetchFlags, std::uint32_t timeoutMs)
{
    Thread* thread = new AddressCallThread(url, fetchFlags, timeoutMs);
    if (thread->Start())
        return thread;
    thread->Release();
    return nullptr;
}
