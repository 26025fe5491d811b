/*
 * Adds and removes program and port exceptions through the Windows Firewall's COM interfaces.
 * Connect initialises COM and obtains the current profile, which the other operations use through
 * profile_ until Disconnect releases it. Each operation checks the connection and its arguments,
 * then runs its COM calls in a lambda under Guarded, which turns a processor fault into a result
 * code. Held and Bstr free what a lambda acquired on each return from it. Every failing step has
 * its own code, so a logged number shows how far the operation got.
 */
#include "integration/FirewallService.h"

#include "core/Win32.h"
#include "integration/GuardedStep.h"

#include <netfw.h>
#include <oleauto.h>

namespace {

// Releases a COM interface pointer at the end of a scope.
template <typename Interface>
class Held {
public:
    Held() = default;
    ~Held()
    {
        if (pointer_)
            pointer_->Release();
    }
    // A copy would release the same reference twice.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    // For calls that return an interface through a parameter. They overwrite the pointer without
    // releasing it, so the holder must still be empty.
    Interface** Out() { return &pointer_; }
    void** OutVoid() { return reinterpret_cast<void**>(&pointer_); }
    // Does not check for null; use it only after the call that filled the holder has succeeded.
    Interface* operator->() const { return pointer_; }
    Interface* Get() const { return pointer_; }

private:
    Interface* pointer_ = nullptr;
};

// Owns a copy of the text in the string form COM automation expects, for as long as the object
// lives.
class Bstr {
public:
    explicit Bstr(const String& textW) : text_(SysAllocStringLen(textW.DataW(), textW.LengthW())) {}
    ~Bstr() { SysFreeString(text_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR Get() const { return text_; }

private:
    BSTR text_;
};

// Looks up the class by its registered name at run time. False means that the class is not
// registered or that the object could not be created with this interface.
template <typename Interface>
bool CreateByName(const wchar_t* progId, Held<Interface>& object)
{
    CLSID clsid;
    return SUCCEEDED(CLSIDFromProgID(progId, &clsid)) &&
           SUCCEEDED(
               CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(Interface), object.OutVoid()));
}

// An existing exception: 0 (or 29) when it is enabled, 9 when its state
// cannot be read, -1 when it has to be added.
template <typename Exception>
int ExistingState(Exception* exception, bool reportExisting)
{
    VARIANT_BOOL enabled = VARIANT_FALSE;
    if (FAILED(exception->get_Enabled(&enabled)))
        return FirewallStateUnreadable;
    if (enabled == VARIANT_FALSE)
        return -1;
    return reportExisting ? FirewallAlreadyExists : FirewallOk;
}

// Runs an operation that returns a result code and passes that code on.
template <typename Operation>
int Guarded(Operation& operation)
{
    // Stays in place when a fault ends the operation before it can assign its own code.
    int result = FirewallFaulted;
    auto run = [&] { result = operation(); };
    RunGuarded(run, nullptr);
    return result;
}

}  // namespace

int FirewallService::Connect()
{
    // Drops an earlier connection first, so that connecting again leaks neither the profile nor a
    // COM initialisation.
    Disconnect();
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // True also for S_FALSE, when COM was already initialised on this thread, because that call
    // needs its own CoUninitialize too. If the thread already uses another threading model, the
    // call fails and must not be balanced, but COM is available and the connection is still tried.
    comInitialised_ = SUCCEEDED(initialised);
    auto connect = [&]() -> int {
        // Manager and policy are needed only to reach the profile and are released when the lambda
        // returns, before any CoUninitialize below.
        Held<INetFwMgr> manager;
        if (!CreateByName(L"HNetCfg.FwMgr", manager))
            return FirewallNoManager;
        Held<INetFwPolicy> policy;
        if (FAILED(manager->get_LocalPolicy(policy.Out())) || !policy.Get())
            return FirewallNoPolicy;
        if (FAILED(policy->get_CurrentProfile(&profile_)) || !profile_) {
            // Makes sure that Disconnect does not release a pointer left by a failed call.
            profile_ = nullptr;
            return FirewallNoProfile;
        }
        return FirewallOk;
    };
    const int result = Guarded(connect);
    // Undoes the COM initialisation as well, so a failed Connect needs no Disconnect from the
    // caller.
    if (result != FirewallOk)
        Disconnect();
    return result;
}

int FirewallService::AddProgram(const String& pathW, const String& nameW, bool reportExisting)
{
    if (!profile_)
        return FirewallNotConnected;
    if (pathW.IsEmpty() || nameW.IsEmpty())
        return FirewallMissingArgument;
    auto add = [&]() -> int {
        Held<INetFwAuthorizedApplications> applications;
        if (FAILED(profile_->get_AuthorizedApplications(applications.Out())) || !applications.Get())
            return FirewallNoApplications;
        const Bstr path(pathW);
        Held<INetFwAuthorizedApplication> existing;
        // An exception for this path that is enabled, or whose state cannot be read, settles the
        // result here. A disabled one gives -1 and goes on to be added again.
        if (SUCCEEDED(applications->Item(path.Get(), existing.Out())) && existing.Get()) {
            const int state = ExistingState(existing.Get(), reportExisting);
            if (state >= 0)
                return state;
        }
        // Comes after the lookup, so an enabled exception counts even when its program file is
        // absent.
        if (GetFileAttributesW(pathW.DataW()) == INVALID_FILE_ATTRIBUTES)
            return FirewallNotAdded;
        Held<INetFwAuthorizedApplication> application;
        if (!CreateByName(L"HNetCfg.FwAuthorizedApplication", application))
            return FirewallNoApplicationObject;
        // Path and name must be set on the new object before it is handed to the collection.
        if (FAILED(application->put_ProcessImageFileName(path.Get())))
            return FirewallPathNotSet;
        const Bstr name(nameW);
        if (FAILED(application->put_Name(name.Get())))
            return FirewallNameNotSet;
        if (FAILED(applications->Add(application.Get())))
            return FirewallNotAdded;
        return FirewallOk;
    };
    return Guarded(add);
}

int FirewallService::RemoveProgram(const String& pathW, bool reportMissing)
{
    if (!profile_)
        return FirewallNotConnected;
    if (pathW.IsEmpty())
        return FirewallMissingArgument;
    auto remove = [&]() -> int {
        Held<INetFwAuthorizedApplications> applications;
        if (FAILED(profile_->get_AuthorizedApplications(applications.Out())) || !applications.Get())
            return FirewallNoApplications;
        const Bstr path(pathW);
        // The lookup only serves to tell a missing exception from a failed removal. Without
        // reportMissing, the result rests on Remove alone.
        if (reportMissing) {
            Held<INetFwAuthorizedApplication> existing;
            if (FAILED(applications->Item(path.Get(), existing.Out())) || !existing.Get())
                return FirewallDoesNotExist;
        }
        return FAILED(applications->Remove(path.Get())) ? FirewallNotRemoved : FirewallOk;
    };
    return Guarded(remove);
}

int FirewallService::OpenPort(int port, int protocol, const String& nameW, bool reportExisting)
{
    if (!profile_)
        return FirewallNotConnected;
    if (port <= 0 || nameW.IsEmpty())
        return FirewallMissingArgument;
    auto open = [&]() -> int {
        Held<INetFwOpenPorts> ports;
        if (FAILED(profile_->get_GloballyOpenPorts(ports.Out())) || !ports.Get())
            return FirewallNoPorts;
        const auto ipProtocol = static_cast<NET_FW_IP_PROTOCOL>(protocol);
        Held<INetFwOpenPort> existing;
        // Entries are found by port and protocol together, so TCP 8080 and UDP 8080 are separate
        // exceptions.
        if (SUCCEEDED(ports->Item(port, ipProtocol, existing.Out())) && existing.Get()) {
            const int state = ExistingState(existing.Get(), reportExisting);
            // Only -1, a disabled exception, goes on to the creation of a new port object.
            if (state >= 0)
                return state;
        }
        Held<INetFwOpenPort> opened;
        if (!CreateByName(L"HNetCfg.FWOpenPort", opened))
            return FirewallNoPortObject;
        if (FAILED(opened->put_Port(port)))
            return FirewallPortNotSet;
        if (FAILED(opened->put_Protocol(ipProtocol)))
            return FirewallProtocolNotSet;
        const Bstr name(nameW);
        if (FAILED(opened->put_Name(name.Get())))
            return FirewallNameNotSet;
        return FAILED(ports->Add(opened.Get())) ? FirewallNotAdded : FirewallOk;
    };
    return Guarded(open);
}

int FirewallService::ClosePort(int port, int protocol, bool reportMissing)
{
    if (!profile_)
        return FirewallNotConnected;
    if (port <= 0)
        return FirewallMissingArgument;
    // Follows the same pattern as RemoveProgram, but the port and protocol must match those given
    // to OpenPort.
    auto close = [&]() -> int {
        Held<INetFwOpenPorts> ports;
        if (FAILED(profile_->get_GloballyOpenPorts(ports.Out())) || !ports.Get())
            return FirewallNoPorts;
        const auto ipProtocol = static_cast<NET_FW_IP_PROTOCOL>(protocol);
        if (reportMissing) {
            Held<INetFwOpenPort> existing;
            if (FAILED(ports->Item(port, ipProtocol, existing.Out())) || !existing.Get())
                return FirewallDoesNotExist;
        }
        return FAILED(ports->Remove(port, ipProtocol)) ? FirewallNotRemoved : FirewallOk;
    };
    return Guarded(close);
}

// May be called repeatedly or without a connection, since each part is undone only if it is held
// and is then marked as gone.
void FirewallService::Disconnect()
{
    if (profile_) {
        // The profile must be released before CoUninitialize, which may unload the library that
        // implements it.
        profile_->Release();
        profile_ = nullptr;
    }
    if (comInitialised_) {
        CoUninitialize();
        comInitialised_ = false;
    }
}
