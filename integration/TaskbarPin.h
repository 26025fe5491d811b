// The taskbar pin of the product's program on Windows 7 to 8.1, through the
// shell's "taskbarpin" verb on a temporary link.
#pragma once

void PinToTaskbar();
