// The end of an installation: the batches after the files, the log with
// its closing message or summary page, the restart decision, the empty
// folders removed, then a restart, or the program of /r and the summary
// page's follow-up actions; always exit code 1.
#pragma once

[[noreturn]] void CompleteInstallation();
