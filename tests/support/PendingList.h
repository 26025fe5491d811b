// Test access to the system's "PendingFileRenameOperations" list with the
// registry's own calls. Every test program of the prefix shares the value,
// so a test adds its pairs behind the others and removes only its own.
#pragma once

#include <string>
#include <vector>

namespace pending {

// Held by a test for its whole run: the tests of this program that change
// the list take turns, so that none writes back a list another has just
// extended. (Not for death tests: their child would wait for the parent.)
class ListLock {
public:
    ListLock();
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
    ~ListLock();

private:
    void* mutex_;
};

// Every entry, empty ones included; the list's final zero is not an entry.
std::vector<std::wstring> Read();
void Write(const std::vector<std::wstring>& entries);
void Append(const std::vector<std::wstring>& entries);
// The entries from the first one that names a path in folder (letter case
// ignored) on: a test's own tail of the list.
std::vector<std::wstring> TailFrom(const std::vector<std::wstring>& entries, const std::wstring& folder);
// Removes every pair one of whose entries names a path in folder.
void RemovePairsIn(const std::wstring& folder);

}  // namespace pending
