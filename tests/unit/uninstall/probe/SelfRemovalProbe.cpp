// Plays the uninstaller at its end: starts the self-removal for the product
// folder and uninstall subfolder it is given, keeps a copy of the batch file
// (which deletes itself once it has run), and exits.
// Arguments: installation folder, uninstall subfolder, path of the copy.
#include "core/Paths.h"
#include "core/String.h"
#include "core/SystemFolders.h"
#include "core/Win32.h"
#include "uninstall/SelfRemoval.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 2;
    const String batch = StartSelfRemoval(String(argv[1]), String(argv[2]));
    return CopyFileW(batch.DataW(), argv[3], FALSE) ? 0 : 3;
}
