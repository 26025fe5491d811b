/*
 * Turns a stored shortcut entry into the final strings and flags for a link. The steps build on
 * one another: arguments are expanded first, because they may carry the program that replaces the
 * target; the target is then expanded and completed; and the name comes last, since it may be
 * derived from that target.
 */
#include "integration/PreparedShortcut.h"

#include "core/FileOperations.h"
#include "core/Paths.h"
#include "integration/QuotedProgram.h"
#include "integration/ShellLink.h"
#include "integration/ShortcutText.h"
#include "session/InstallSettings.h"
#include "session/ScriptText.h"
#include "session/StringTable.h"
#include "session/Variables.h"

namespace {

constexpr int kNameFromTarget = 38;

// Expanded, trimmed, without one pair of surrounding quotes; the
// installation directory when that leaves no existing folder.
String WorkingDirectory(const String& stored)
{
    String narrow = stored;
    ExpandVariables(narrow);
    String dir = WidePath(narrow);
    dir.UnquoteW();
    if (dir.IsEmpty() || !DirectoryExistsW(dir))
        return VariableValue(L"InstallDir");
    return dir;
}

// A path without a colon, such as "bin\x.exe", names no drive and is treated as relative.
bool HasColon(const String& path)
{
    return path.FindCharW(L':') >= 0;
}

// The file name replaces the two characters of "%s"; a localised text without that marker is used
// unchanged.
String NameFromTarget(const String& target)
{
    String name = Text(kNameFromTarget);
    const int pos = name.FindW(L"%s");
    if (pos >= 0) {
        const String file = FileNamePartW(target);
        name.ReplaceW(pos, 2, file.DataW(), file.LengthW());
    }
    return name;
}

}  // namespace

PreparedShortcut PrepareShortcut(const ShortcutEntry& entry)
{
    PreparedShortcut shortcut;
    // Decoded under the marker convention and expanded as wide text, so that
    // values the ANSI code page cannot hold survive.
    shortcut.arguments = WideOfMarked(entry.arguments);
    ExpandVariablesW(shortcut.arguments);
    shortcut.workingDir = WorkingDirectory(entry.workingDir);
    shortcut.target = entry.target;
    // Position 1 is the quote after the tilde: ~"C:\a b\x.exe" /s gives the target C:\a b\x.exe
    // and the arguments /s. The entry's own target is then discarded.
    if (shortcut.arguments.StartsWithW(L"~\"")) {
        String rest;
        SplitQuotedProgram(shortcut.arguments, 1, shortcut.target, rest);
        shortcut.arguments = rest;
    }
    if (entry.expandTarget)
        ExpandVariablesW(shortcut.target);
    if (!shortcut.target.IsEmpty() && !HasColon(shortcut.target))
        shortcut.target = CombineW(VariableValue(L"InstallDir"), shortcut.target);
    // Relative icons are completed from UninstallDir, not from InstallDir as targets are.
    shortcut.icon = WidePath(entry.icon);
    if (!shortcut.icon.IsEmpty() && !HasColon(shortcut.icon))
        shortcut.icon = CombineW(VariableValue(L"UninstallDir"), shortcut.icon);

    shortcut.name = entry.name.IsEmpty() ? NameFromTarget(shortcut.target) : entry.name;
    shortcut.displayName = AnsiOfWide(shortcut.name);

    if (Installation().script.shortcutMode == 1)
        shortcut.flags |= LinkAllUsers;
    // Other run modes add no flag.
    if (entry.runMode == 1)
        shortcut.flags |= LinkMinimised;
    else if (entry.runMode == 2)
        shortcut.flags |= LinkMaximised;
    return shortcut;
}
