// System Restore points around an installation (`ProductFlags2` bit 1):
// one is opened before the first file is touched and closed after the
// post-installation steps, through "srclient.dll" (loaded on first use).
#pragma once

#include "core/String.h"

// `OpenRestorePoint`: COM security first (its failure: "Failed to
// initialize COM security: " and the reason), then the begin request with
// the description cut to 255 characters. False with the reason in failure
// (narrow): "System Restore is not present.", "SRSetRestorePointW is not
// present.", "System Restore is turned off.", "Failed, code %u: %s",
// "Crashed".
bool OpenRestorePoint(const String& descriptionW, String& failure);

// `CloseRestorePoint`: the end request for the point held, which is then
// forgotten. False when none is held or the request fails.
bool CloseRestorePoint();
