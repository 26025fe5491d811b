// Copies of what the wizard showed, left on disk: the background picture
// "Installer Background.BMP" in the uninstall folder (ProductFlags bit 15),
// the readme texts as "readme.txt" / "readme1.txt" ... (bit 46) and the
// licence texts as "eula.txt" / "eula1.txt" ... (bit 47) in the
// installation folder. Each file written is entered in the uninstall file
// list; a file that cannot be written is skipped silently. Unless bit 49 is
// set, each path is shown as the status line. Ends with the progress at 98.
#pragma once

void CopyDocuments();
