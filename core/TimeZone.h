// Local time's offset from UTC under a time-zone record of the system.
#pragma once

#include "core/Win32.h"

// Minutes east of UTC at a local moment under the rules of one year. The
// transitions are compared by calendar day only: the whole day of the
// daylight transition counts as daylight time, the whole day of the standard
// transition as standard time. A daylight period may span the turn of the
// year (the daylight transition later in the year than the standard one).
int UtcOffsetFromRules(const TIME_ZONE_INFORMATION& zone, const SYSTEMTIME& moment);
