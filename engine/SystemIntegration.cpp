#include "engine/SystemIntegration.h"

#include "engine/SequenceState.h"
#include "integration/Associations.h"
#include "integration/DocumentCopies.h"
#include "integration/RegistryList.h"

void IntegrateWithSystem()
{
    const bool removable = Sequence().removableInstallDrive;
    CopyDocuments();
    ApplyRegistryList(removable);
    RegisterAssociations(removable);
}
