#include "engine/SystemIntegration.h"

#include "integration/Associations.h"
#include "integration/DocumentCopies.h"
#include "integration/RegistryList.h"
#include "session/SequenceState.h"
#include "ui/ProgressBar.h"

namespace {

constexpr int kIntegratedProgress = 99;

}  // namespace

void IntegrateWithSystem()
{
    const bool removable = Sequence().removableInstallDrive;
    CopyDocuments();
    ApplyRegistryList(removable);
    RegisterAssociations(removable);
    SetProgress(kIntegratedProgress);
}
