// The Windows Firewall over its COM interfaces (the firewall manager, its
// local policy and current profile): program and port exceptions. Every
// operation but Disconnect returns one of the result codes below.
#pragma once

#include "core/String.h"

struct INetFwProfile;

enum FirewallResult : int {
    FirewallOk = 0,  // also: the exception already exists and is enabled
    FirewallNotConnected = 1,
    FirewallNoManager = 2,
    FirewallNoPolicy = 3,
    FirewallNoProfile = 4,
    FirewallMissingArgument = 7,
    FirewallNoApplications = 8,
    FirewallStateUnreadable = 9,
    FirewallNoApplicationObject = 10,
    FirewallPathNotSet = 11,
    FirewallNameNotSet = 12,
    FirewallNotAdded = 13,  // also: the program file does not exist
    FirewallNotRemoved = 14,
    FirewallNoPorts = 15,
    FirewallNoPortObject = 18,
    FirewallPortNotSet = 19,
    FirewallProtocolNotSet = 20,
    FirewallFaulted = 27,  // an exception was raised inside the interfaces
    FirewallDoesNotExist = 28,
    FirewallAlreadyExists = 29,
};

// IP protocol numbers of OpenPort and ClosePort.
constexpr int kProtocolTcp = 6;
constexpr int kProtocolUdp = 17;

class FirewallService {
public:
    FirewallService() = default;
    ~FirewallService() { Disconnect(); }
    FirewallService(const FirewallService&) = delete;
    FirewallService& operator=(const FirewallService&) = delete;

    int Connect();
    // With reportExisting an existing enabled exception gives 29, with
    // reportMissing a missing one 28, instead of 0.
    int AddProgram(const String& pathW, const String& nameW, bool reportExisting = false);
    int RemoveProgram(const String& pathW, bool reportMissing = false);
    int OpenPort(int port, int protocol, const String& nameW, bool reportExisting = false);
    int ClosePort(int port, int protocol, bool reportMissing = false);
    void Disconnect();

private:
    INetFwProfile* profile_ = nullptr;
    bool comInitialised_ = false;
};
