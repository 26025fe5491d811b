/*
 * Decides whether a product can be uninstalled and, if so, hands back its open key and the values
 * read from it. A trial open with full access comes first, then the open that is kept, then the
 * values; the first step that fails writes its own refusal text and ends the call.
 */
#include "uninstall/RecordOpening.h"

#include "core/Win32.h"
#include "uninstall/RecordReader.h"
#include "uninstall/UninstallKeyPath.h"

namespace {

// Whether the key opens with full access; false with the system error.
bool KeyOpensWithFullAccess(const String& uninstallName, LONG& error)
{
    HKEY key = nullptr;
    error =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKeyPath(uninstallName).DataW(), 0, KEY_ALL_ACCESS, &key);
    if (error != ERROR_SUCCESS)
        return false;
    // The handle is only a probe; the caller's key comes from OpenUninstallRecordKey.
    RegCloseKey(key);
    return true;
}

}  // namespace

bool OpenUninstallRecord(const String& uninstallName, RegistryKey& key, RecordedProduct& product,
                         String& refusal)
{
    LONG error = ERROR_SUCCESS;
    if (!KeyOpensWithFullAccess(uninstallName, error)) {
        // Only a denied access speaks of rights; any other error, not just a missing key, is
        // reported as a product that is not installed.
        if (error == ERROR_ACCESS_DENIED)
            refusal = String(
                L"Permission denied.  Please login with an administrator account before uninstalling.");
        else
            refusal.FormatW(L"No product named '%s' is installed.", uninstallName.DataW());
        return false;
    }
    if (OpenUninstallRecordKey(key, uninstallName) == RegistryFailed) {
        refusal.FormatW(
            L"Unable to access the uninstall information for:\r\n%s\r\n\r\nThe uninstallation cannot be "
            L"performed.",
            uninstallName.DataW());
        return false;
    }
    product.displayName = ReadRecordText(key, L"DisplayName");
    if (product.displayName.IsEmpty())
        product.displayName = uninstallName;
    // The display name is settled before this check because the refusal shows it.
    if (ReadRecordText(key, L"InstallLocation").IsEmpty()) {
        refusal.FormatW(
            L"The uninstall information for %s is corrupt.\r\n\r\nThe uninstallation cannot be performed.",
            product.displayName.DataW());
        return false;
    }
    ReadRecordedProduct(key, uninstallName, product);
    return true;
}
