// The integration steps after the files, in their order: the readme,
// licence and background copies (progress 98), the product key and the
// registry list, the associations, the firewall exceptions and the search
// path entry (ProductFlags bit 12). The steps before them in the order
// (shared-file counts, component registration, shortcuts) join here as they
// are built.
#pragma once

void IntegrateWithSystem();
