/*
 * Sorts file kinds into overlapping groups: System, ComServer and TypeLibrary are both versioned
 * and shared, while Font is known but in none of the three groups.
 */
#include "session/FileKinds.h"

bool IsKnownFileKind(std::uint32_t kind)
{
    return kind <= file_kind::Applet && kind != 2 && kind != 3;
}

bool IsInstallationDirectoryKind(std::uint32_t kind)
{
    switch (kind) {
    case file_kind::Ordinary:
    case file_kind::StartupProgram:
    case file_kind::VersionedProgram:
    case file_kind::Driver:
    case file_kind::Package:
    case file_kind::Applet:
        return true;
    default:
        return false;
    }
}

bool IsVersionedKind(std::uint32_t kind)
{
    // Relies on the versioned kinds being numbered without a gap, 6 to 9.
    return kind >= file_kind::System && kind <= file_kind::VersionedProgram;
}

bool IsSharedFileKind(std::uint32_t kind)
{
    return kind == file_kind::Shared || kind == file_kind::System || kind == file_kind::ComServer ||
           kind == file_kind::TypeLibrary;
}
