#pragma once
// Passes over every text of a parsed project file: the build-time values of
// --define put in, and the installation variables checked.
#include "builder/Diagnostics.h"

#include <toml++/toml.h>

#include <map>
#include <string>

// Replaces "${NAME}" in every string value by the value given with
// --define NAME=VALUE; "$${" stands for a literal "${". An unknown name is
// an error at the text.
void substituteDefines(toml::table& root, const std::map<std::string, std::string>& defines,
                       const std::string& file, Diagnostics& diagnostics);

// Warns about %Name%s the engine will not replace, in every string value
// but the string tables ([ui.strings.*], whose % are conversions).
void checkVariableTexts(toml::table& root, const std::string& file, Diagnostics& diagnostics);
