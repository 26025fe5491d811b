// The end of an installation: the batches after the files, the log, the
// restart decision, the empty folders removed, then a restart or the
// program of /r; always exit code 1.
#pragma once

[[noreturn]] void CompleteInstallation();
