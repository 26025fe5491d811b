/*
 * Joins a batch from the script with the extra lines stored for it in the startup settings.
 */
#include "engine/SequenceBatches.h"

#include "session/ScriptText.h"

String BatchWithAdditions(const std::string& field, BatchAddition addition)
{
    String text = Narrow(field);
    const String& lines = Startup().batchAdditions[addition];
    if (lines.IsEmpty())
        return text;
    // Without the line break the first added line would run on from the script's last command; an
    // empty field needs none.
    if (!text.IsEmpty())
        text.EnsureTrailingNewline();
    text.Append(lines);
    return text;
}
