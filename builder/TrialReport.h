#pragma once
// The report of a trial: the steps run and what each one changed.
#include "builder/PrefixSnapshot.h"

#include <cstdio>
#include <string>
#include <vector>

struct TrialStep {
    std::string what;     // "install", "uninstall"
    std::string command;  // the command line as run
    int exitCode = -1;
};

struct TrialReport {
    std::string installer;
    std::string prefix;
    std::vector<TrialStep> steps;
    std::vector<Change> installed;      // from before the installation to after it
    std::vector<Change> leftBehind;     // from before the installation to after the uninstallation
    std::vector<std::string> problems;  // steps that could not run as they should
    bool clean() const { return leftBehind.empty() && problems.empty(); }
};

void printTrialReport(const TrialReport& report, std::FILE* out);
std::string trialReportJson(const TrialReport& report);
