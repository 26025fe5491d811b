// Install.LOG itself, as the finishing step and later lines append to it.
#pragma once

class BlockFile;

// Opens Install.LOG for appending, creating it if needed; false when it
// cannot be opened.
bool OpenInstallLogForAppending(BlockFile& log);
