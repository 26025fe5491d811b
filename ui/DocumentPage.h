// The licence and readme pages: one text per page, plain or rich text.
#pragma once

#include "core/String.h"

enum class DocumentKind { Licence, Readme };

// The text is the script's bytes (see ui/DocumentText.h). False after
// Cancel (for a licence: declined); a page that cannot be shown counts as
// confirmed.
bool ShowDocumentPage(DocumentKind kind, const String& bytes);
