/*
 * Turns a project file into a build plan: parse, substitute build-time values, run the section
 * readers in a fixed order over one shared context, then check the whole. A syntax error ends the
 * load at once, while later errors gather in diagnostics so that one run can show many.
 */
#include "builder/ProjectLoader.h"
#include "builder/ProjectSections.h"
#include "builder/ProjectTexts.h"

std::optional<BuildPlan> loadProject(const std::filesystem::path& projectFile, const LoadOptions& options,
                                     Diagnostics& diagnostics)
{
    const std::string file = projectFile.string();
    toml::parse_result parsed = toml::parse_file(file);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        diagnostics.error(positionOf(error.source(), file), "syntax", error.description());
        return std::nullopt;
    }
    // Substitution comes first, so that the check and the readers see the final texts.
    substituteDefines(parsed.table(), options.defines, file, diagnostics);
    checkVariableTexts(parsed.table(), file, diagnostics);

    BuildPlan plan;
    // A project named without a folder lies in the current one.
    std::filesystem::path projectDir = projectFile.parent_path();
    if (projectDir.empty())
        projectDir = ".";
    LoadContext context{plan, projectDir, file, diagnostics, options.sourceDateEpoch, {}, {}, {}, {}};
    ProjectTable root(parsed.table(), "", file, diagnostics);

    readProductSection(root, context);
    context.output = options.output.empty() ? plan.defaultOutput : options.output;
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
    // Root keys not asked for by now are reported as unknown, so a new reader must run before
    // this.
    root.finish();
    checkProject(root, context);

    // An error from any step discards the plan.
    if (!diagnostics.ok())
        return std::nullopt;
    return plan;
}
