/*
 * Brackets an installation with a System Restore point. Opening sends a begin event and keeps the
 * sequence number that Windows hands back; closing sends the end event with that same number. Both
 * go through one library object, whose function pointer is filled in by opening, so closing
 * without an earlier successful open does nothing. Each request runs inside a guard, so a fault in
 * the system library is reported as a plain failure.
 */
#include "integration/RestorePoint.h"

#include "core/DynamicLibrary.h"
#include "core/FileErrors.h"
#include "integration/ComSecurity.h"
#include "integration/GuardedStep.h"

#include <srrestoreptapi.h>

#include <cstdint>

namespace {

constexpr DWORD kBeginSystemChange = 100;
constexpr DWORD kEndSystemChange = 101;
constexpr DWORD kApplicationInstall = 0;
constexpr int kDescriptionLimit = 255;
constexpr DWORD kServiceDisabled = 1058;

using SetRestorePointFunction = BOOL(WINAPI*)(PRESTOREPOINTINFOW, PSTATEMGRSTATUS);

class SystemRestoreLibrary final : public DynamicLibrary {
public:
    SystemRestoreLibrary() : DynamicLibrary(LibraryFromSystemFolder) {}
    const wchar_t* FileName() const override { return L"srclient.dll"; }

    SetRestorePointFunction setRestorePoint = nullptr;
};

SystemRestoreLibrary& SystemRestore()
{
    static SystemRestoreLibrary library;
    return library;
}

// The number of the restore point still open; 0 means there is none to close.
std::int64_t heldSequence = 0;

bool Request(DWORD eventType, std::int64_t sequence, const String& descriptionW, STATEMGRSTATUS& status)
{
    RESTOREPOINTINFOW info = {};
    info.dwEventType = eventType;
    info.dwRestorePtType = kApplicationInstall;
    info.llSequenceNumber = sequence;
    // The structure holds 256 characters and was zeroed above, so copying at most 255 keeps a
    // terminator: of a 300-character description the first 255 remain.
    const int length =
        descriptionW.LengthW() < kDescriptionLimit ? descriptionW.LengthW() : kDescriptionLimit;
    for (int i = 0; i < length; ++i)
        info.szDescription[i] = descriptionW.AtW(i);
    status = {};
    return SystemRestore().setRestorePoint(&info, &status) != FALSE;
}

bool Open(const String& descriptionW, String& failure)
{
    String reason;
    // System Restore calls back over COM, so COM security has to be set up before the request.
    if (!InitializeComSecurity(reason)) {
        failure.AppendAll("Failed to initialize COM security: ", reason.Data(), nullptr);
        return false;
    }
    SystemRestoreLibrary& library = SystemRestore();
    if (!library.IsLoaded() && !library.Load(library.FileName(), LibraryFromSystemFolder)) {
        failure.Assign("System Restore is not present.");
        return false;
    }
    if (!library.LazyProc("SRSetRestorePointW", library.setRestorePoint)) {
        failure.Assign("SRSetRestorePointW is not present.");
        return false;
    }
    STATEMGRSTATUS status;
    // A begin event carries sequence 0, as the number is assigned by the system and comes back in
    // the status.
    if (Request(kBeginSystemChange, 0, descriptionW, status)) {
        heldSequence = status.llSequenceNumber;
        return true;
    }
    if (status.nStatus == kServiceDisabled)
        failure.Assign("System Restore is turned off.");
    else
        failure.Format("Failed, code %u: %s", static_cast<unsigned>(status.nStatus),
                       SystemErrorText(status.nStatus).Data());
    return false;
}

}  // namespace

bool OpenRestorePoint(const String& descriptionW, String& failure)
{
    // Emptied first because some messages are appended; after success it is still empty.
    failure.Truncate();
    bool opened = false;
    auto open = [&] { opened = Open(descriptionW, failure); };
    if (!RunGuarded(open, nullptr)) {
        // Replaces whatever text was built before the fault.
        failure.Assign("Crashed");
        return false;
    }
    return opened;
}

bool CloseRestorePoint()
{
    SystemRestoreLibrary& library = SystemRestore();
    if (heldSequence == 0 || library.setRestorePoint == nullptr)
        return false;
    const std::int64_t sequence = heldSequence;
    // Cleared before the request, so a failed or faulting close is not repeated: a second call
    // returns false at the check above.
    heldSequence = 0;
    bool closed = false;
    auto close = [&] {
        STATEMGRSTATUS status;
        closed = Request(kEndSystemChange, sequence, String(), status);
    };
    // True only when the step ran to its end and the system also accepted the end event.
    return RunGuarded(close, nullptr) && closed;
}
