// The Windows Installer ("MSI.DLL", loaded on first use): a package
// installed or removed with a command line and a user-interface level.
#pragma once

#include "core/String.h"
#include "core/Win32.h"

// The code when "MSI.DLL" cannot be loaded or lacks MsiInstallProductW.
constexpr unsigned kWindowsInstallerUnavailable = 120;

// `MsiInstall`: MsiSetInternalUI(uiLevel, owner) where the library has it,
// then MsiInstallProductW(package, commandLine). Wide texts; the result is
// the installer's code.
unsigned MsiInstall(const String& package, const String& commandLine, int uiLevel, HWND owner);
// The command line of a removal: " REMOVE=ALL" appended, without the blank
// when the command line is empty.
String RemovalCommandLine(const String& commandLine);
// `MsiUninstall`: MsiInstall with the removal's command line.
unsigned MsiUninstall(const String& package, const String& commandLine, int uiLevel, HWND owner);
