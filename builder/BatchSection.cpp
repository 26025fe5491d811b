// [batch.*]: command-interpreter texts run at fixed points of the
// installation and the uninstallation.
#include "builder/ProjectSections.h"

namespace {

struct BatchPoint {
    std::string_view key;
    std::string format::Script::*field;
    int hiddenBit;     // ProductFlags
    int announcedBit;  // ProductFlags2, -1 when the point is never announced
};

const std::vector<BatchPoint> kBatchPoints = {
    {"pre_install", &format::Script::preInstallBatch, 23, 6},
    {"post_install", &format::Script::postInstallBatch, 24, 7},
    {"exit", &format::Script::installExitBatch, 25, -1},
    {"upgrade", &format::Script::upgradeBatch, 60, 8},
    {"reinstall", &format::Script::reinstallBatch, 61, 9},
    {"before_uninstall", &format::Script::uninstallBatch1, 26, -1},
    {"after_uninstall", &format::Script::uninstallBatch2, 27, -1},
};

}  // namespace

void readBatchSection(ProjectTable& root, LoadContext& context)
{
    ProjectTable batch = root.section("batch");
    for (const BatchPoint& point : kBatchPoints) {
        ProjectTable table = batch.section(point.key);
        context.plan.script.*point.field = codePage1252Text(table, "commands", table.text("commands", ""));
        context.refer(table, "commands", table.text("commands", ""));
        setFlag(context.plan, FlagWord::Product, point.hiddenBit, table.flag("hidden", false));
        if (point.announcedBit >= 0)
            setFlag(context.plan, FlagWord::Archive, point.announcedBit, table.flag("announced", false));
        if (point.key == "reinstall")
            setFlag(context.plan, FlagWord::Archive, 0, table.flag("same_version_only", false));
        table.finish();
    }
    batch.finish();
}
