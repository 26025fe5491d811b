/*
 * Keeps the first answer in known_, so a file created or deleted later goes unnoticed.
 */
#include "engine/TargetExistence.h"

#include "core/FileOperations.h"

bool TargetExistence::Exists()
{
    if (known_ == PriorFile::Unknown)
        known_ = FileExistsW(path_) ? PriorFile::Existing : PriorFile::Missing;
    return known_ == PriorFile::Existing;
}
