#pragma once
// Runs another program with an argument list (no shell in between) and
// waits for it.
#include <string>
#include <utility>
#include <vector>

struct ChildResult {
    bool started = false;
    int exitCode = -1;  // -1 when it did not end normally
    std::string error;  // why it did not start
};

// environment: variables set (or, with an empty value, removed) for the
// child on top of this program's own. quiet: its output goes nowhere.
ChildResult runChild(const std::vector<std::string>& arguments,
                     const std::vector<std::pair<std::string, std::string>>& environment = {},
                     bool quiet = false);
