#include "engine/SystemIntegration.h"

#include "integration/Associations.h"
#include "integration/DocumentCopies.h"
#include "integration/RegistryList.h"
#include "session/SequenceState.h"

void IntegrateWithSystem()
{
    const bool removable = Sequence().removableInstallDrive;
    CopyDocuments();
    ApplyRegistryList(removable);
    RegisterAssociations(removable);
}
