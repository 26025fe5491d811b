/*
 * Reads and edits the system's list of renames due at the next start, kept as one multi-string
 * value of source and target pairs. Each change reads the whole list, alters it in memory and
 * writes it back, so a test must hold a ListLock around it. Read and Write keep empty entries,
 * since an empty target marks a file to be deleted and losing one would shift all later pairs.
 */
#include "tests/support/PendingList.h"

#include "core/Win32.h"

#include <gtest/gtest.h>

namespace pending {

namespace {

const wchar_t kKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const wchar_t kValue[] = L"PendingFileRenameOperations";

bool NamesPathIn(const std::wstring& entry, const std::wstring& folder)
{
    std::wstring lowerEntry = entry;
    std::wstring lowerFolder = folder;
    CharLowerBuffW(lowerEntry.data(), static_cast<DWORD>(lowerEntry.size()));
    CharLowerBuffW(lowerFolder.data(), static_cast<DWORD>(lowerFolder.size()));
    return lowerEntry.find(lowerFolder) != std::wstring::npos;
}

}  // namespace

// The name makes the mutex common to separate processes. It is created unowned and taken by the
// wait, so it does not matter which process creates it.
ListLock::ListLock() : mutex_(CreateMutexW(nullptr, FALSE, L"PalisadeUninstallTestsPendingList"))
{
    WaitForSingleObject(mutex_, INFINITE);
}

// A mutex can be released only by the thread that took it, so the lock must be destroyed on the
// thread that made it.
ListLock::~ListLock()
{
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
}

// A missing key or value, or one of another type, reads as an empty list.
std::vector<std::wstring> Read()
{
    std::vector<std::wstring> entries;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return entries;
    DWORD type = 0;
    DWORD bytes = 0;
    // The first query gets the type and the size in bytes, the second fills a buffer of that size.
    if (RegQueryValueExW(key, kValue, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        type == REG_MULTI_SZ) {
        std::wstring data(bytes / sizeof(wchar_t), L'\0');
        RegQueryValueExW(key, kValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes);
        data.resize(bytes / sizeof(wchar_t));
        // Splits at each zero by hand, as the usual walk through a multi-string would stop at the
        // first empty entry. The characters a 0 0 b 0 c 0 0 give "a", "", "b", "c" and a last ""
        // from the final zero, which is dropped below.
        for (size_t start = 0; start < data.size();) {
            size_t end = data.find(L'\0', start);
            if (end == std::wstring::npos)
                end = data.size();
            entries.push_back(data.substr(start, end - start));
            start = end + 1;
        }
        if (!entries.empty() && entries.back().empty())
            entries.pop_back();
    }
    RegCloseKey(key);
    return entries;
}

void Write(const std::vector<std::wstring>& entries)
{
    HKEY key;
    // A failed assertion leaves only this function; the calling test goes on unless it checks for
    // it.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    // An empty list is stored as no value at all, the state that Read also reports as empty.
    if (entries.empty()) {
        RegDeleteValueW(key, kValue);
    } else {
        std::wstring data;
        for (const std::wstring& entry : entries)
            data.append(entry).push_back(L'\0');
        // The list's own final zero, which Read takes off again.
        data.push_back(L'\0');
        EXPECT_EQ(RegSetValueExW(key, kValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                                 static_cast<DWORD>(data.size() * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

void Append(const std::vector<std::wstring>& entries)
{
    std::vector<std::wstring> all = Read();
    all.insert(all.end(), entries.begin(), entries.end());
    Write(all);
}

std::vector<std::wstring> TailFrom(const std::vector<std::wstring>& entries, const std::wstring& folder)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (NamesPathIn(entries[i], folder))
            return std::vector<std::wstring>(entries.begin() + static_cast<std::ptrdiff_t>(i), entries.end());
    return {};
}

void RemovePairsIn(const std::wstring& folder)
{
    std::vector<std::wstring> entries = Read();
    std::vector<std::wstring> kept;
    // Steps by pairs so that source and target stay or go together; an odd last entry is judged
    // alone, with an empty target.
    for (size_t i = 0; i < entries.size(); i += 2) {
        std::wstring target = i + 1 < entries.size() ? entries[i + 1] : std::wstring();
        if (NamesPathIn(entries[i], folder) || NamesPathIn(target, folder))
            continue;
        kept.push_back(entries[i]);
        if (i + 1 < entries.size())
            kept.push_back(target);
    }
    // Entries are only ever left out, so equal counts mean that nothing changed and no write is
    // needed.
    if (kept.size() != entries.size())
        Write(kept);
}

}  // namespace pending
