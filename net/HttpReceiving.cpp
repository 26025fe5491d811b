// Receiving: socket reads into one buffer, lines and counted bytes taken
// from it, the idle timeout and the progress of each stage.
#include "net/HttpClient.h"

#include "core/Ticks.h"
#include "core/Win32.h"

#include <winsock2.h>

#include <algorithm>

namespace {

constexpr int kReadPiece = 4096;
constexpr DWORD kEmptyReadPauseMs = 20;
// A read waits no longer than this, so that the callback keeps being called.
constexpr std::uint32_t kLongestReadWaitMs = 250;
// Consumed bytes stay at the front of received_ until there are more than this, so that the
// remainder is not moved on every read.
constexpr int kCompactAfter = 65536;

}  // namespace

bool HttpClient::Report(int position, const char* text)
{
    progressPosition_ = std::clamp(position, 0, kProgressTotal);
    progressTotal_ = kProgressTotal;
    // Without a callback nothing can abort.
    return progress_ && progress_(progressPosition_, progressTotal_, text, userData_);
}

bool HttpClient::BeginStage(int start, int range, const char* text, int expected)
{
    stageStart_ = start;
    stageRange_ = range;
    stageExpected_ = expected;
    // Bytes that an earlier stage read ahead count for this one: body bytes that came with the
    // headers are progress from the start.
    stageReceived_ = received_.Length() - consumed_;
    return Report(start, text);
}

// Proportional to the bytes when the stage knows how many to expect,
// otherwise to the part of the idle timeout that has gone by.
bool HttpClient::ReportReceived()
{
    std::int64_t part;
    // With 500 of 1,000 bytes and a range of 8,750 the part is 4,375. The product needs 64 bits:
    // 8,750 times 16 MiB is far beyond an int. The minimum keeps surplus bytes from passing the
    // end of the stage.
    if (stageExpected_ > 0)
        part = std::int64_t{stageRange_} * std::min(stageReceived_, stageExpected_) / stageExpected_;
    else
        part = std::int64_t{stageRange_} * std::min(ElapsedMs(lastReceiveTick_), idleTimeout_) /
               std::max<std::uint32_t>(idleTimeout_, 1);
    return Report(stageStart_ + static_cast<int>(part), nullptr);
}

int HttpClient::ReadMore()
{
    // consumed_ is an offset into received_, so both change together whenever the front of the
    // buffer is dropped.
    if (consumed_ == received_.Length()) {
        received_.Free();
        consumed_ = 0;
    } else if (consumed_ > kCompactAfter) {
        received_.EraseFront(consumed_);
        consumed_ = 0;
    }
    char piece[kReadPiece];
    for (;;) {
        // Idle time runs from the last received byte, not from this call, so it adds up over
        // several calls.
        const std::uint32_t idle = ElapsedMs(lastReceiveTick_);
        if (idle >= idleTimeout_)
            return HttpIdleTimeout;
        // Near the end the wait shrinks to what is left: at 59,900 of 60,000 ms it is 100 ms
        // instead of 250.
        connection_.SetReceiveTimeout(std::min(idleTimeout_ - idle, kLongestReadWaitMs));
        const int got = connection_.Receive(piece, kReadPiece, 0);
        const int error = connection_.LastError();
        if (got > 0) {
            received_.Append(piece, got);
            stageReceived_ += got;
            lastReceiveTick_ = GetTickCount();
        }
        if (ReportReceived())
            return HttpAborted;
        if (got > 0)
            return kContinue;
        // WSAETIMEDOUT only says that this short wait ran out; the loop goes on until the idle
        // timeout ends it.
        if (error != 0 && error != WSAETIMEDOUT) {
            lastSocketError_ = error;
            // Receive reports an orderly close by the peer as WSAECONNRESET too. kPeerClosed keeps
            // it apart, because for a body without a length it is the normal end.
            return error == WSAECONNRESET ? kPeerClosed : HttpReceiveFailed;
        }
        Sleep(kEmptyReadPauseMs);
    }
}

int HttpClient::ReadLine(String& line)
{
    for (;;) {
        const int end = received_.FindChar('\n', consumed_);
        // Applies to an unfinished line as well, so a server that never sends a line break cannot
        // make the buffer grow without bound.
        if ((end >= 0 ? end : received_.Length()) - consumed_ > kLongestResponseLine)
            return HttpReceiveFailed;
        if (end >= 0) {
            received_.Substring(line, consumed_, end - consumed_);
            line.StripSuffixChar('\r');
            consumed_ = end + 1;
            return kContinue;
        }
        // ReadMore may shift the buffer, which is why the next round searches from consumed_ again
        // and keeps no old index.
        const int result = ReadMore();
        if (result != kContinue)
            return result;
    }
}

int HttpClient::ReadBytes(String* body, int n)
{
    while (n > 0) {
        if (consumed_ == received_.Length()) {
            const int result = ReadMore();
            if (result != kContinue)
                return result;
            continue;
        }
        // Takes no more than n; what follows stays buffered for the next reader, such as the line
        // after a chunk. Without a body the bytes are consumed and dropped.
        const int take = std::min(n, received_.Length() - consumed_);
        if (body)
            body->Append(received_.Data() + consumed_, take);
        consumed_ += take;
        n -= take;
    }
    return kContinue;
}
