/*
 * Warns when a build goes beyond the sizes the engine is known to handle. File sizes can be
 * checked from the plan, while the size of the packed data is passed in by the caller. Both checks
 * only add a warning to the diagnostics and let the build go on.
 */
#include "builder/SizeGuard.h"

#include <algorithm>

namespace {

std::string mebibytes(uint64_t bytes)
{
    // The shift rounds down, so a size just over 512 MiB still shows as "512 MiB"; the file
    // warning gives the exact bytes as well.
    return std::to_string(bytes >> 20) + " MiB";
}

}  // namespace

void warnAboutFileSizes(const BuildPlan& plan, Diagnostics& diagnostics)
{
    auto largest =
        std::max_element(plan.files.begin(), plan.files.end(),
                         [](const PlannedFile& a, const PlannedFile& b) { return a.size < b.size; });
    // An empty plan gives end(), which must be tested before the size is read. Only the largest
    // file is named, and one of exactly 512 MiB passes.
    if (largest == plan.files.end() || largest->size <= kLargestSafeFile)
        return;
    diagnostics.warning(largest->origin, "size-limit",
                        largest->source.string() + " has " + std::to_string(largest->size) + " bytes (" +
                            mebibytes(largest->size) + ")" + "; the engine installs files up to " +
                            mebibytes(kLargestSafeFile) +
                            " reliably (a 32-bit process holds the file while writing it), so this installer "
                            "may stop with \"Out Of Memory\"");
}

void warnAboutDataArea(uint64_t dataAreaBytes, Diagnostics& diagnostics)
{
    if (dataAreaBytes <= kLargestSafeDataArea)
        return;
    diagnostics.warning("size-limit",
                        "the packed files take " + mebibytes(dataAreaBytes) +
                            "; the engine installs products up to " + mebibytes(kLargestSafeDataArea) +
                            " packed reliably (a 32-bit process holds the whole archive), so this "
                            "installer may stop with \"Out Of Memory\": split the product");
}
