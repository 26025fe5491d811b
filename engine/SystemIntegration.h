// The integration steps after the files, in their order: the readme,
// licence and background copies (progress 98), the product key and the
// registry list, the associations, then progress 99. The steps before them
// in the order (shared-file counts, component registration, shortcuts) and
// after them (firewall, search path, before the 99) join here as they are
// built.
#pragma once

void IntegrateWithSystem();
