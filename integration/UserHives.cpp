/*
 * Runs a callback on each user's registry hive and combines the results into one answer. Hive
 * names come from the profile list or, if that listing fails, from the keys under HKEY_USERS. The
 * two writing functions pack their arguments into a local struct and hand it to the callback
 * through the context pointer.
 */
#include "integration/UserHives.h"

#include <cwchar>

namespace {

constexpr REGSAM kHiveAccess = 0x20009;
constexpr REGSAM kViewBits = KEY_WOW64_64KEY | KEY_WOW64_32KEY;

bool IsUserHiveName(const wchar_t* name)
{
    size_t length = std::wcslen(name);
    const wchar_t* suffix = L"_Classes";
    size_t suffixLength = std::wcslen(suffix);
    if (_wcsicmp(name, L".DEFAULT") == 0)
        return false;
    // The length test keeps the pointer from starting before the name: the suffix has 8
    // characters, so a shorter name is never compared.
    return !(length >= suffixLength && _wcsicmp(name + length - suffixLength, suffix) == 0);
}

// Calls visit(name) for every sub-key name; false when the key cannot be read.
template <class Visit>
bool ForEachSubKeyName(HKEY key, Visit&& visit)
{
    // Key names have at most 255 characters, which leaves room for the terminator.
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        // Set again on each pass, because the call overwrites it with the length of the name it
        // found.
        DWORD length = 256;
        LONG status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return true;
        if (status != ERROR_SUCCESS)
            return false;
        visit(name);
    }
}

}  // namespace

bool ForEveryUserHive(REGSAM access, UserHiveAction action, void* context)
{
    bool everyHive = true;
    int hives = 0;
    // A failure is remembered but does not stop the walk, so the remaining hives are still
    // handled. The action is skipped when the hive cannot be opened.
    auto visitHive = [&](const wchar_t* sid) {
        ++hives;
        RegistryKey hive;
        if (hive.Open(HKEY_USERS, sid, RegistryOpenOnly, kHiveAccess | (access & kViewBits)) ==
                RegistryFailed ||
            !action(hive, context))
            everyHive = false;
    };

    RegistryKey profiles;
    bool listed =
        profiles.Open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList",
                      RegistryOpenOnly, KEY_READ | (access & kViewBits)) != RegistryFailed &&
        ForEachSubKeyName(profiles.Handle(), visitHive);
    // The first listing may have broken off halfway, so its results are discarded. The action can
    // then run twice on one hive and must tolerate that.
    if (!listed) {
        everyHive = true;
        hives = 0;
        ForEachSubKeyName(HKEY_USERS, [&](const wchar_t* name) {
            if (IsUserHiveName(name))
                visitHive(name);
        });
    }
    // A profile list that is readable but empty gives false without trying HKEY_USERS.
    return everyHive && hives > 0;
}

bool CreateKeyInEveryUserHive(const wchar_t* subPath, REGSAM access)
{
    struct Request {
        const wchar_t* subPath;
        REGSAM access;
    } request{subPath, access};
    // The lambda captures nothing, so it converts to the plain function pointer. The request can
    // live on the stack because the callbacks finish before this call returns.
    return ForEveryUserHive(
        access,
        [](RegistryKey& hive, void* context) {
            auto* r = static_cast<Request*>(context);
            return hive.OpenSubKey(r->subPath, 0, r->access) != RegistryFailed;
        },
        &request);
}

bool SetValueInEveryUserHive(const wchar_t* subPath, const wchar_t* name, DWORD type, const void* data,
                             DWORD size, REGSAM access)
{
    struct Request {
        const wchar_t* subPath;
        const wchar_t* name;
        DWORD type;
        const void* data;
        DWORD size;
        REGSAM access;
    } request{subPath, name, type, data, size, access};
    return ForEveryUserHive(
        access,
        [](RegistryKey& hive, void* context) {
            auto* r = static_cast<Request*>(context);
            return hive.OpenSubKey(r->subPath, 0, r->access) != RegistryFailed &&
                   hive.WriteValue(r->name, r->type, r->data, r->size);
        },
        &request);
}
