// [batch.*]: command-interpreter texts run at fixed points of the
// installation and the uninstallation.
#include "builder/ProjectSections.h"
#include "format/ProductFlags.h"

namespace {

// One row per [batch.*] table: the script field that takes its commands and the flag bits that go
// with it. A new point needs only a new row, unless it has keys of its own as "reinstall" does.
struct BatchPoint {
    std::string_view key;
    std::string format::Script::*field;
    uint64_t hiddenFlag;     // ProductFlags
    uint32_t announcedFlag;  // ProductFlags2, 0 when the point is never announced
};

namespace pf = format::product_flag;
namespace pf2 = format::product_flag2;

// The hidden bits belong to the product flags and the announce bits to the archive flags, so the
// two columns must not be swapped.
const std::vector<BatchPoint> kBatchPoints = {
    {"pre_install", &format::Script::preInstallBatch, pf::PreInstallBatchHidden,
     pf2::AnnouncePreInstallBatch},
    {"post_install", &format::Script::postInstallBatch, pf::PostInstallBatchHidden,
     pf2::AnnouncePostInstallBatch},
    {"exit", &format::Script::installExitBatch, pf::ExitBatchHidden, 0},
    {"upgrade", &format::Script::upgradeBatch, pf::UpgradeBatchHidden, pf2::AnnounceUpgradeBatch},
    {"reinstall", &format::Script::reinstallBatch, pf::ReinstallBatchHidden, pf2::AnnounceReinstallBatch},
    {"before_uninstall", &format::Script::uninstallBatch1, pf::UninstallBatch1Hidden, 0},
    {"after_uninstall", &format::Script::uninstallBatch2, pf::UninstallBatch2Hidden, 0},
};

}  // namespace

void readBatchSection(ProjectTable& root, LoadContext& context)
{
    ProjectTable batch = root.section("batch");
    for (const BatchPoint& point : kBatchPoints) {
        ProjectTable table = batch.section(point.key);
        // A missing "commands" key gives an empty text. The script gets the text converted to code
        // page 1252, while refer below is given it as written in the project.
        context.plan.script.*point.field = codePage1252Text(table, "commands", table.text("commands", ""));
        context.refer(table, "commands", table.text("commands", ""));
        setFlag(context.plan, FlagWord::Product, point.hiddenFlag, table.flag("hidden", false));
        // For "exit" and the two uninstall points the "announced" key is not even read.
        if (point.announcedFlag != 0)
            setFlag(context.plan, FlagWord::Archive, point.announcedFlag, table.flag("announced", false));
        // Only this point has a third switch, and it lands in the archive flags.
        if (point.key == "reinstall")
            setFlag(context.plan, FlagWord::Archive, format::product_flag2::ReinstallOnlySameVersion,
                    table.flag("same_version_only", false));
        table.finish();
    }
    batch.finish();
}
