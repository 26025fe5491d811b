// [notify]: addresses requested after each kind of installation.
#include "builder/ProjectSections.h"
#include "builder/TextEncoding.h"

void readNotifySection(ProjectTable& root, LoadContext& context)
{
    format::Script& script = context.plan.script;
    ProjectTable notify = root.section("notify");
    script.notifyInstallUrl = markedNarrow(notify.text("install", ""));
    script.notifyUpgradeUrl = markedNarrow(notify.text("upgrade", ""));
    script.notifyDowngradeUrl = markedNarrow(notify.text("downgrade", ""));
    script.notifyReinstallUrl = markedNarrow(notify.text("reinstall", ""));
    script.notifyUninstallUrl = markedNarrow(notify.text("uninstall", ""));
    notify.finish();
}
