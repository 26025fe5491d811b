/*
 * Loads the registry value into an array that the caller edits in place and then writes back as a
 * whole. Open has to succeed before Write, since both use the key handle that the object holds
 * until it is destroyed. Entries pair up by position, so an empty target must survive reading and
 * writing.
 */
#include "uninstall/PendingRenameList.h"

namespace {

const wchar_t kSessionManagerKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const wchar_t kPendingValue[] = L"PendingFileRenameOperations";

// Every entry ends in a zero and the list in one more; an empty entry after
// the last one is that list end, not an entry. Data without the final zeros
// still gives its entries.
void ParseEntries(const wchar_t* units, int count, Array<String>& entries)
{
    // The units "a", 0, 0, 0 give the entries "a", "" and ""; the last is the list end and is
    // removed, which leaves "a" with its empty target, a deletion.
    for (int start = 0; start < count;) {
        int end = start;
        while (end < count && units[end] != L'\0')
            ++end;
        entries.AddCopy(String(units + start, end - start));
        start = end + 1;
    }
    if (entries.Count() > 0 && entries.At(entries.Count() - 1).IsEmpty())
        entries.RemoveLast();
}

}  // namespace

PendingRenameList::~PendingRenameList()
{
    if (key_)
        RegCloseKey(key_);
}

bool PendingRenameList::Open()
{
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) !=
        ERROR_SUCCESS) {
        // Cleared so that the destructor does not close a handle that was never opened.
        key_ = nullptr;
        return false;
    }
    DWORD type = 0;
    DWORD size = 0;
    // A value of another type or too short for one character also gives an empty list; the key is
    // open, so this is still a success.
    if (RegQueryValueExW(key_, kPendingValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ || size < sizeof(wchar_t))
        return true;
    String data;
    data.SetLength(static_cast<int>(size));
    if (RegQueryValueExW(key_, kPendingValue, nullptr, &type, reinterpret_cast<BYTE*>(data.Bytes()), &size) !=
        ERROR_SUCCESS)
        return true;
    ParseEntries(data.DataW(), static_cast<int>(size / sizeof(wchar_t)), entries_);
    return true;
}

bool PendingRenameList::Write()
{
    String data;
    for (int i = 0; i < entries_.Count(); ++i) {
        data.Append(entries_.At(i));
        data.AppendCharW(L'\0');
    }
    // With no entries left, the value is this single zero.
    data.AppendCharW(L'\0');
    return RegSetValueExW(key_, kPendingValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.Data()),
                          static_cast<DWORD>(data.Length())) == ERROR_SUCCESS;
}
