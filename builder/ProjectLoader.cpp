#include "builder/ProjectLoader.h"
#include "builder/ProjectSections.h"

std::optional<BuildPlan> loadProject(const std::filesystem::path& projectFile, Diagnostics& diagnostics,
                                     std::optional<int64_t> sourceDateEpoch)
{
    const std::string file = projectFile.string();
    toml::parse_result parsed = toml::parse_file(file);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        diagnostics.error(positionOf(error.source(), file), error.description());
        return std::nullopt;
    }

    BuildPlan plan;
    LoadContext context{plan, projectFile.parent_path(), file, diagnostics, sourceDateEpoch};
    ProjectTable root(parsed.table(), "", file, diagnostics);

    readProductSection(root, context);
    readInstallSection(root, context);
    readUninstallSection(root, context);
    readUiSection(root, context);
    readShortcutSections(root, context);
    readRegistrySections(root, context);
    readSystemSections(root, context);
    readBatchSection(root, context);
    readNotifySection(root, context);
    readBuildSection(root, context);
    readFilesSection(root, context);
    readRawFlags(root, context);
    root.finish();

    if (!diagnostics.ok())
        return std::nullopt;
    return plan;
}
