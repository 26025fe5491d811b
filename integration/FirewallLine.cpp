/*
 * Parses the lines of the firewall list and works out the program path a line stands for.
 * Installation and uninstallation share ReadFields and differ only in whether empty fields count.
 */
#include "integration/FirewallLine.h"

#include "core/Array.h"
#include "core/CharClass.h"
#include "core/Paths.h"
#include "session/ScriptText.h"
#include "session/SequenceState.h"
#include "session/Variables.h"

namespace {

constexpr int kFieldCount = 4;

// Empty text is not a number, so a line with an empty first field is treated as a program.
bool AllDigits(const String& text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.Length(); ++i)
        if (!IsDigit(static_cast<unsigned char>(text.At(i))))
            return false;
    return true;
}

// For example, "8080;Game;3;0" is port 8080 for both TCP and UDP, and is not kept. A first field
// such as "80a" makes the line a program line with port 0.
bool ReadFields(const String& line, int splitFlags, FirewallLine& entry)
{
    Array<String> fields;
    line.Split(fields, ";", splitFlags);
    if (fields.Count() != kFieldCount)
        return false;
    entry.target = fields.At(0);
    entry.name = fields.At(1);
    entry.isPort = AllDigits(entry.target);
    entry.port = entry.isPort ? entry.target.ToInt() : 0;
    entry.protocols = fields.At(2).ToInt();
    entry.keep = fields.At(3).Contains("1");
    return true;
}

}  // namespace

bool ReadFirewallLine(const String& line, FirewallLine& entry)
{
    return ReadFields(line, SplitKeepEmpty, entry);
}

bool ReadRecordedFirewallLine(const String& line, FirewallLine& entry)
{
    return ReadFields(line, 0, entry);
}

String FirewallProgramPath(const FirewallLine& entry)
{
    String path = WideOfMarked(entry.target);
    // Expanded before the test below, because a variable may itself supply an absolute path.
    ExpandVariablesW(path);
    if (!IsAbsolutePathW(path))
        path = CombineW(Sequence().installDir, path);
    return FullPathNameW(path);
}
