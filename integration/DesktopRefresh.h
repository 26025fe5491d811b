// Tells the shell that the desktop changed, so that new desktop shortcuts
// appear at once.
#pragma once

void RefreshDesktop();
