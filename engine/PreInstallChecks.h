// The checks before any page: whether the product may be installed on this
// system, and what is left of an earlier installation of it.
#pragma once

// Bitness, excluded systems, master product, single instance, previous
// installation. A refusal ends the run with exit code 1.
void RunPreInstallChecks();
