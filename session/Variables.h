// Installation variables: "%InstallDir%", "%ProgramsDir64%", "%Temp%" and the
// others, each the wide value of a folder or name on the running system,
// and the placeholders "<product>", "<description>" and "<os>".
#pragma once

#include "core/String.h"

// Replace every variable in place, in table order (so a value that holds a
// later name is expanded again), then the environment variables. Names
// match without case, except "%OldVersionMajor%" and "%OldVersionMinor%".
// The narrow form follows the marker convention: the result is ANSI when
// it converts back unchanged, else marked UTF-8. Never fail.
void ExpandVariables(String& narrow);
void ExpandVariablesW(String& wide);

// The wide value of one variable, named without its percent signs
// ("InstallDir"); empty for an unknown name or a value not yet known.
String VariableValue(const wchar_t* name);

// Program files and common files folders by selector: 1 = 32-bit folder,
// 2 = 64-bit folder, 3 = the system's own, 4 = 64-bit on 64-bit Windows.
String ProgramFilesFolder(int selector);
String CommonFilesFolder(int selector);

// The notification address's own replacement: "%version%" (any case)
// becomes the version's UTF-8 form, percent-encoded. Both are narrow texts
// under the marker convention.
void ReplaceVersionInAddress(String& address, const String& version);
