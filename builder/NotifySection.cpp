// [notify]: addresses requested after each kind of installation.
#include "builder/ProjectSections.h"

// Each pair binds a key to a member of format::Script, so one call fills the address fields of the
// plan's script; a further address needs a pair here and a field there.
void readNotifySection(ProjectTable& root, LoadContext& context)
{
    ProjectTable notify = root.section("notify");
    readNarrowTexts(notify,
                    {{"install", &format::Script::notifyInstallUrl},
                     {"upgrade", &format::Script::notifyUpgradeUrl},
                     {"downgrade", &format::Script::notifyDowngradeUrl},
                     {"reinstall", &format::Script::notifyReinstallUrl},
                     {"uninstall", &format::Script::notifyUninstallUrl}},
                    context.plan.script);
    notify.finish();
}
