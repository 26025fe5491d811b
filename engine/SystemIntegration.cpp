/*
 * Runs the integration steps in a fixed order, handing one reading of the removable-drive state to
 * the registry, association and firewall steps alike.
 */
#include "engine/SystemIntegration.h"

#include "integration/Associations.h"
#include "integration/DocumentCopies.h"
#include "integration/FirewallExceptions.h"
#include "format/ProductFlags.h"
#include "integration/RegistryList.h"
#include "integration/SearchPath.h"
#include "session/InstallSettings.h"
#include "session/SequenceState.h"

void IntegrateWithSystem()
{
    const bool removable = Sequence().removableInstallDrive;
    CopyDocuments();
    ApplyRegistryList(removable);
    RegisterAssociations(removable);
    AddFirewallExceptions(removable);
    // Without this flag EditSearchPath is not called at all.
    if (Installation().script.productFlags & format::product_flag::AddToSearchPath)
        EditSearchPath(Sequence().installDir, true);
}
