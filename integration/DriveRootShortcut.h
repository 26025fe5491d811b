// The shortcut at the root of a removable drive that the product is
// installed on, so that the product starts from the medium itself.
#pragma once

void CreateDriveRootShortcut();
