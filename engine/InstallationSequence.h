// `run installation`: the whole installation, from the checks before any
// page to the exit routine. Never returns; every path ends with exit code 1.
#pragma once

[[noreturn]] void RunInstallation();
