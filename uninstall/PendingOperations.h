// Keeps the system's pending operations from undoing what has just been
// installed or removed: an older pending deletion or replacement of one of
// these files would otherwise run at the next start of Windows.
#pragma once

#include "core/List.h"
#include "core/String.h"

// paths: UTF-16 file paths lower-cased with String::ToLowerW. Every pending
// replacement whose target is one of them is dropped and its source moved to
// the recycle bin; every pending deletion of one of them, or of nothing, is
// dropped. With logged, each dropped pair is named in the installation log.
// Nothing happens when the Session Manager key cannot be opened.
void CleanPendingOperations(List<String, bool>& paths, bool logged);
