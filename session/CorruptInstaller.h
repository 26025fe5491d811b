// The one error for every inconsistency of the installer's own archive.
#pragma once

// Ends the run through the fatal path with the corrupt-installer message and
// the error code: localised string 13 once the string table has been read
// (when it is not empty), otherwise the built-in English text.
[[noreturn]] void CorruptInstaller(int code);
