#pragma once

// The string numbers the installer engine looks up, in ascending order, with
// what each text is for. A language pack holds exactly these numbers; the
// numbers in between (60 and 78) are unused and stay empty in a setup script.
//
// `conversions`: the printf conversions the engine fills into the text, in
// argument order ("%s%c%s" is a text, a character, a text). A pack's text
// carries exactly these, in this order; a literal percent sign is "%%".
// `placeholder`: a marker that the engine replaces in this one text and that
// the text must therefore hold, besides "<product>", "<description>" and
// "<os>", which any text may use.
// `leftEmpty`: the default packs leave this text empty, because a text there
// switches something on for every product: a non-empty 63 or 64 puts an extra
// licence or readme page in front of the product's own.
struct EngineString {
    int number;
    const char* conversions;
    const char* placeholder;
    bool leftEmpty;
};

inline constexpr EngineString engineStrings[] = {
    {0, "", "", false},          // background window title
    {1, "", "", false},          // greeting text (page, or OK/Cancel box at layout 0)
    {2, "", "", false},          // caption of the previous-installation question
    {3, "%s%s%s%s", "", false},  // previous installation: "\r\n", its folder, "\r\n\r\n", string 7
    {4, "%s%s%s%s", "", false},  // the same, same version installed
    {5, "%s%s%s%s", "", false},  // the same, older version installed
    {6, "%s%s%s%s", "", false},  // the same, newer version installed
    {7, "", "", false},          // question closing 3 to 6
    {8, "", "", false},          // status: after the preparation
    {9, "", "", false},          // must-uninstall page text; error when no uninstall command
    {10, "%s", "", false},       // uninstaller's final error report: the error list
    {11, "", "", false},         // destination page heading; its folder browser title
    {12, "%s", "", false},       // master product missing: its display name
    {13, "%d", "", false},       // corrupt installer: the error code
    {14, "", "", false},         // folder path not well-formed or not absolute
    {15, "", "", false},         // caption of the uninstall completion message
    {16, "", "", false},         // folder's drive not present
    {17, "", "", false},         // drive root refused
    {18, "%s", "", false},       // program files folder itself refused: that folder
    {19, "%s%c%s", "", false},   // low disk space question: needed size, drive letter, free size
    {20, "", "",
     false},  // caption of questions (free space, old version, cancel, restart) and uninstall report
    {21, "", "", false},        // caption of error boxes and of the must-uninstall page
    {22, "%s", "", false},      // confirm an existing folder: the folder
    {23, "%s", "", false},      // confirm a new folder: the folder
    {24, "", "", false},        // destination page title; caption of the folder confirmation
    {25, "%s%s", "", false},    // folder not created: the folder, the system error text
    {26, "", "", false},        // status: registering components
    {27, "", "", false},        // password field label
    {28, "", "", false},        // question on Cancel during installation
    {29, "", "", false},        // status: reading a data block
    {30, "", "", false},        // folder path not representable in the ANSI code page
    {31, "", "", false},        // prefix of a failure line: item not written
    {32, "", "", false},        // status: after the shortcuts
    {33, "", "", false},        // name of the uninstaller shortcut
    {34, "", "", false},        // uninstall completion message
    {35, "", "", false},        // caption of the shared-file question
    {36, "", "", false},        // status: completing the installation
    {37, "", "", false},        // restart question after installation
    {38, "%s", "", false},      // name of a shortcut without name: the target's file name
    {39, "", "", false},        // progress page heading, installation
    {40, "%s", "", false},      // view the log after failures: the log's path
    {41, "", "", false},        // caption of 40
    {42, "", "", false},        // summary heading; completion message
    {43, "", "", false},        // summary title; caption of 42; outcome line of the log
    {44, "", "", false},        // licence page title
    {45, "", "", false},        // licence page button: accept
    {46, "", "", false},        // licence page button: decline
    {47, "", "", false},        // licence page heading
    {48, "", "", false},        // Next button
    {49, "", "", false},        // Cancel button
    {50, "", "", false},        // readme page title
    {51, "", "", false},        // readme page heading
    {52, "", "", false},        // Browse button
    {53, "", "", false},        // uninstall confirmation question
    {54, "", "", false},        // progress page title, installation; status: installing files
    {55, "", "", false},        // uninstall captions and progress page title
    {56, "%s", "", false},      // remove-font question: the font name
    {57, "", "", false},        // caption of 56
    {58, "", "", false},        // prefix of a file the uninstaller could not delete
    {59, "%s", "", false},      // remove-shared-file question: the path
    {61, "%s", "", false},      // excluded system: the system's description
    {62, "", "", false},        // status: verifying the data area
    {63, "", "", true},         // extra licence text before the product's own
    {64, "", "", true},         // extra readme text before the product's own
    {65, "", "", false},        // general installation window caption
    {66, "", "", false},        // network folder refused
    {67, "", "", false},        // uninstall status: fonts
    {68, "", "", false},        // uninstall status: shared files and files
    {69, "", "", false},        // uninstall status: registry
    {70, "", "", false},        // uninstall status: start
    {71, "", "", false},        // progress page heading, uninstallation
    {72, "", "", false},        // question: installed version below the update threshold
    {73, "%s", "", false},      // folder not writable: the folder
    {74, "", "", false},        // restart question after uninstallation
    {75, "", "", false},        // password page caption
    {76, "", "", false},        // password page text
    {77, "", "<file>", false},  // status: registering a file
    {79, "", "", false},        // Yes button
    {80, "", "", false},        // No button
    {81, "%d", "", false},      // wrong bitness: the required bitness (64 or 32)
    {82, "", "", false},        // language page heading
    {83, "", "", false},        // summary box: open the document
    {84, "", "", false},        // summary box: start the program
    {85, "", "", false},        // summary box: view the installation log
    {86, "", "", false},        // name of the installation-log shortcut
    {87, "", "", false},        // summary box: open the second document
    {88, "", "", false},        // Start-menu page heading; its folder browser title
    {89, "", "", false},        // Start-menu page title
    {90, "", "", false},        // Install button
    {91, "", "", false},        // another installation running
    {92, "", "", false},        // label: space required
    {93, "", "", false},        // label: space available
    {94, "", "", false},        // language page title
    {95, "", "", false},        // summary page OK button
    {96, "", "", false},        // drive not writable, or removable drive refused
    {97, "", "", false},        // status: creating the restore point
    {98, "", "", false},        // installation cancelled
    {99, "%s", "", false},      // close a running program (Retry/Cancel): the program's name
    {100, "", "", false},       // Retry button
    {101, "", "", false},       // uninstallation cancelled
    {102, "", "", false},       // wrong password
    {103, "", "", false},       // greeting page title at layout 2
    {104, "", "", false},       // must-uninstall page button: uninstall
    {105, "", "<a>", false},    // greeting link text, the link starting at "<a>"
    {106, "%s", "", false},     // downgrade refused: the protected version
};
