// The minimum time a status text stays up (script field 7), enforced at
// fixed points of the sequence.
#pragma once

// Outside automatic mode: waits in 50 ms steps, keeping the windows alive,
// until the script's minimum time has passed since the status was set (at
// most as many steps as the minimum has milliseconds). The wait ends early
// when the progress page is lost or the process is asked to stop.
void WaitMinimumStatusTime();
