// Device-driver INF files (kind 10): copied into the system's INF store
// through Setupapi after all files are in place, and removed from it at
// uninstallation by the names the store gave them.
#pragma once

#include "core/Array.h"
#include "core/String.h"

// Each wide INF path through SetupCopyOEMInfW; every installed one leaves
// its final location as an "[INF]" line. Failures reach the failure summary.
void InstallDriverInfs(const Array<String>& infPaths);

// The "[INF]" lines (narrow paths): each removed from the store with
// SetupUninstallOEMInfW, forcing the deletion. Results are not reported.
void UninstallDriverInfs(const Array<String>& lines);
