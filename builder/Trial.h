#pragma once
// palisade-build trial: installs an installer with /a in a fresh Wine prefix,
// runs its QuietUninstallString the way Windows clients do (one command line
// through CreateProcessW), and reports what the installation added and what
// the uninstallation left behind, from the differences of the prefix's
// files (path, size, checksum) and registry before and after each step.
#include <string>

struct TrialOptions {
    std::string installer;
    std::string prefix;      // empty: a fresh one in the temporary folder
    bool keep = false;       // keep the fresh prefix
    std::string jsonReport;  // where to write the report as JSON, if anywhere
};

// 0: nothing left behind; 1: something left, or a step failed; 2: the trial
// could not run (no Wine, no helper program).
int runTrial(const TrialOptions& options);
