// The text of a licence or readme page, as the script stores it (bytes of
// any encoding), made ready for its text box: rich text, or wide plain text.
#pragma once

#include "core/String.h"

// "{\rtf" at the start, or after a UTF-8 byte-order mark.
bool IsRichDocument(const String& bytes);

// Rich text without its byte-order mark, the placeholders "<product>",
// "<description>" and "<os>" replaced by their values written as rich-text
// characters (so that any value keeps the document well-formed).
String RichDocument(const String& bytes);

// Plain text as wide text: after a UTF-16LE mark as it stands; after a UTF-8
// mark from UTF-8 (from the ANSI code page when it is not valid UTF-8);
// otherwise from the ANSI code page. Placeholders replaced, line breaks made
// CRLF for the text box.
String PlainDocument(const String& bytes);
