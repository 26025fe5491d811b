// Whether a file stands at an installation target, asked of the system only
// when a decision needs it. Most records are written whatever is there; the
// file writer then learns it from its own open. Asking for a name that is
// missing costs a scan of its whole folder under Wine (the name is matched
// without regard to case), more than writing a small file.
#pragma once

#include "core/String.h"
#include "session/FileWriter.h"

class TargetExistence {
public:
    // path must outlive the object.
    explicit TargetExistence(const String& path) : path_(path) {}

    // Asked of the system on the first call; later calls give the same answer.
    bool Exists();
    // What has been learnt: PriorFile::Unknown until Exists was called.
    PriorFile Known() const { return known_; }

private:
    const String& path_;
    PriorFile known_ = PriorFile::Unknown;
};
