// The real installation log for a test: the temporary log is opened at the
// start, and Text() finishes it into Install.LOG in the installation
// directory and returns that file's text.
#pragma once

#include <string>

#include "core/String.h"

class InstallationLogText {
public:
    // Makes installDir the installation directory.
    explicit InstallationLogText(const String& installDir);
    std::string Text();
};

// Whether the lines occur in text in this order.
bool HasInOrder(const std::string& text, std::initializer_list<std::string> lines);
