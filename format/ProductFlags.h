// The named bits of a product's two option words. ProductFlags is the script's
// 64-bit word (its low and high halves are flag words A and B); ProductFlags2
// is the archive header's 32-bit word. Bit n has the value 2 to the power n.
#pragma once

#include <cstdint>

namespace format {

namespace product_flag {

// The 1 has to be 64 bits wide before the shift: a plain int could not reach bits 32 to 62. `n`
// must lie between 0 and 63; in a constant, a value outside that range does not compile.
constexpr uint64_t Bit(int n)
{
    return uint64_t{1} << n;
}

// Bits 3, 13, 30, 39, 48, 58 and 63 have no name in this list. The numbers are positions in stored
// data, so a flag cannot be renumbered to close a gap without changing how existing scripts are
// read.
constexpr uint64_t MustUninstallBelowThreshold = Bit(0);
constexpr uint64_t UninstallerInStartMenu = Bit(1);
constexpr uint64_t KeepsUninstallRecord = Bit(2);
constexpr uint64_t AskBeforeRemovingFonts = Bit(4);
// Value 32. readInstaller tests it once and passes the result on when it begins the data area,
// whether that lies in the file or in the image.
constexpr uint64_t CompressedDataBlocks = Bit(5);
constexpr uint64_t AlwaysWriteInstallLog = Bit(6);
constexpr uint64_t AskForDirectory = Bit(7);
constexpr uint64_t SingleInstance = Bit(8);
constexpr uint64_t SilentUninstaller = Bit(9);
constexpr uint64_t RemoveWholeInstallDir = Bit(10);
constexpr uint64_t ReplaceNewFilesAtRestart = Bit(11);
constexpr uint64_t AddToSearchPath = Bit(12);
constexpr uint64_t RestartNeeded = Bit(14);
constexpr uint64_t SaveBackgroundBitmap = Bit(15);
constexpr uint64_t NeedsMasterProduct = Bit(16);
constexpr uint64_t AskBeforeRemovingSharedFiles = Bit(17);
constexpr uint64_t VerifyWrittenFiles = Bit(18);
constexpr uint64_t ClearAttributesToWrite = Bit(19);
constexpr uint64_t DetailedLog = Bit(20);
constexpr uint64_t NoProgressCancel = Bit(21);
constexpr uint64_t NoClosingMessage = Bit(22);
// The batch flags do not form one run: bits 23 to 27 are here, bits 60 and 61 stand near the end,
// so a single shifted mask cannot cover them.
constexpr uint64_t PreInstallBatchHidden = Bit(23);
constexpr uint64_t PostInstallBatchHidden = Bit(24);
constexpr uint64_t ExitBatchHidden = Bit(25);
constexpr uint64_t UninstallBatch1Hidden = Bit(26);
constexpr uint64_t UninstallBatch2Hidden = Bit(27);
constexpr uint64_t NoVersionQuestion = Bit(28);
constexpr uint64_t NoBackgroundWindow = Bit(29);
// Top bit of the low half, 0x80000000. The type is unsigned, so widening it does not set the high
// half.
constexpr uint64_t ConfirmDirectory = Bit(31);
// First bit of the high half, 0x100000000. From here on a flag is lost when the word is cut to 32
// bits; in the high half taken alone this one is bit 0.
constexpr uint64_t CheckStubChecksum = Bit(32);
constexpr uint64_t UninstallerOnDesktop = Bit(33);
constexpr uint64_t AskForStartMenuFolder = Bit(34);
constexpr uint64_t ErrorBoxesInAutomaticMode = Bit(35);
constexpr uint64_t CompareVersions = Bit(36);
constexpr uint64_t LocalDirectoryOnly = Bit(37);
constexpr uint64_t UninstallerInUninstallFolder = Bit(38);
constexpr uint64_t FullScreenBackground = Bit(40);
constexpr uint64_t AskRestartInAutomaticMode = Bit(41);
constexpr uint64_t FixedTitleOnLanguagePage = Bit(42);
constexpr uint64_t NoGreeting = Bit(43);
constexpr uint64_t OldVersionWarning = Bit(44);
constexpr uint64_t UninstallerRestartNeeded = Bit(45);
constexpr uint64_t CopyReadmes = Bit(46);
constexpr uint64_t CopyLicences = Bit(47);
constexpr uint64_t NoPathsOnStatusLine = Bit(49);
constexpr uint64_t GrantDirectoryRights = Bit(50);
constexpr uint64_t ShowProgressPage = Bit(51);
constexpr uint64_t IconOnEveryPage = Bit(52);
constexpr uint64_t RestartBookkeepingFile = Bit(53);
constexpr uint64_t UninstallerKeepsLog = Bit(54);
constexpr uint64_t RefuseRemovableMedia = Bit(55);
constexpr uint64_t NoRecordOnRemovableMedia = Bit(56);
constexpr uint64_t OfferLog = Bit(57);
constexpr uint64_t InstallLogInStartMenu = Bit(59);
constexpr uint64_t UpgradeBatchHidden = Bit(60);
constexpr uint64_t ReinstallBatchHidden = Bit(61);
constexpr uint64_t GrantSharedFolderRights = Bit(62);

}  // namespace product_flag

namespace product_flag2 {

// Here `n` must lie between 0 and 31, as the word is 32 bits wide.
constexpr uint32_t Bit(int n)
{
    return uint32_t{1} << n;
}

// Bits 0 to 18 are named without a gap.
constexpr uint32_t ReinstallOnlySameVersion = Bit(0);
constexpr uint32_t RestorePoint = Bit(1);
constexpr uint32_t RunProgramTicked = Bit(2);
constexpr uint32_t OpenDocumentTicked = Bit(3);
constexpr uint32_t OpenSecondDocumentTicked = Bit(4);
// Value 32, the same as product_flag::CompressedDataBlocks. The compiler accepts either constant
// with either word, so the namespace has to match the word being tested.
constexpr uint32_t StripSetupSection = Bit(5);
constexpr uint32_t AnnouncePreInstallBatch = Bit(6);
constexpr uint32_t AnnouncePostInstallBatch = Bit(7);
constexpr uint32_t AnnounceUpgradeBatch = Bit(8);
constexpr uint32_t AnnounceReinstallBatch = Bit(9);
constexpr uint32_t ButtonImages = Bit(10);
constexpr uint32_t NoShortcutsOnRemovableMedia = Bit(11);
constexpr uint32_t Enciphered = Bit(12);
constexpr uint32_t RemoveLocationValue = Bit(13);
constexpr uint32_t ProductNameAsDesktopFolder = Bit(14);
constexpr uint32_t NoRegistryOnRemovableMedia = Bit(15);
constexpr uint32_t AnsiDirectoryOnly = Bit(16);
constexpr uint32_t NoAssociationsOnRemovableMedia = Bit(17);
constexpr uint32_t UninstallerCompletionMessage = Bit(18);

}  // namespace product_flag2

}  // namespace format
