/*
 * Lists the modules loaded in this process and finds the one that covers an address. The tool help
 * functions are tried first, and PSAPI only when they add nothing, so the two lists are not mixed.
 * Both sets of functions are looked up at run time, and a missing one ends that attempt without an
 * entry. Either walk runs inside RunGuarded and appends to the caller's vector as it goes, so
 * entries added before an early end remain.
 */
#include "crash/ProcessModules.h"

#include "core/DynamicLibrary.h"
#include "core/Kernel32Function.h"
#include "integration/GuardedStep.h"

#include <psapi.h>
#include <tlhelp32.h>

namespace {

constexpr int kLongestModuleName = 1023;
constexpr DWORD kMostModules = 1024;

using CreateSnapshotFunction = HANDLE(WINAPI*)(DWORD, DWORD);
using ModuleWalkFunction = BOOL(WINAPI*)(HANDLE, MODULEENTRY32*);

class ToolHelpLibrary final : public DynamicLibrary {
public:
    const wchar_t* FileName() const override { return L"tlhelp32.dll"; }
};

class PsapiLibrary final : public DynamicLibrary {
public:
    const wchar_t* FileName() const override { return L"psapi.dll"; }
};

struct ToolHelp {
    CreateSnapshotFunction createSnapshot = nullptr;
    ModuleWalkFunction first = nullptr;
    ModuleWalkFunction next = nullptr;
};

ProcessModule ModuleOf(const char* path, const char* name, const void* base, DWORD size)
{
    ProcessModule module;
    module.path.Assign(path);
    module.name.Assign(name);
    module.base = static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(base));
    module.size = size;
    return module;
}

bool FindToolHelp(ToolHelp& functions, ToolHelpLibrary& library)
{
    // The three functions must come as a set: if kernel32 lacks one, all three are asked of the
    // library instead.
    functions.createSnapshot = Kernel32Function<CreateSnapshotFunction>("CreateToolhelp32Snapshot");
    functions.first = Kernel32Function<ModuleWalkFunction>("Module32First");
    functions.next = Kernel32Function<ModuleWalkFunction>("Module32Next");
    if (functions.createSnapshot && functions.first && functions.next)
        return true;
    return library.LazyProc("CreateToolhelp32Snapshot", functions.createSnapshot) &&
           library.LazyProc("Module32First", functions.first) &&
           library.LazyProc("Module32Next", functions.next);
}

void AddToolHelpModules(Vector<ProcessModule>& modules)
{
    ToolHelpLibrary library;
    ToolHelp functions;
    if (!FindToolHelp(functions, library))
        return;
    const HANDLE snapshot = functions.createSnapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    auto walk = [&] {
        MODULEENTRY32 entry = {};
        // Module32First fails unless dwSize holds the structure's size.
        entry.dwSize = sizeof entry;
        for (BOOL more = functions.first(snapshot, &entry); more; more = functions.next(snapshot, &entry))
            modules.AddCopy(ModuleOf(entry.szExePath, entry.szModule, entry.modBaseAddr, entry.modBaseSize));
    };
    RunGuarded(walk, nullptr);
    CloseHandle(snapshot);
}

struct Psapi {
    decltype(&EnumProcessModules) enumModules = nullptr;
    decltype(&GetModuleFileNameExA) fileName = nullptr;
    decltype(&GetModuleBaseNameA) baseName = nullptr;
    decltype(&GetModuleInformation) information = nullptr;
};

void AddPsapiModules(Vector<ProcessModule>& modules)
{
    PsapiLibrary library;
    Psapi functions;
    if (!library.LazyProc("EnumProcessModules", functions.enumModules) ||
        !library.LazyProc("GetModuleFileNameExA", functions.fileName) ||
        !library.LazyProc("GetModuleBaseNameA", functions.baseName) ||
        !library.LazyProc("GetModuleInformation", functions.information))
        return;
    auto walk = [&] {
        const HANDLE process = GetCurrentProcess();
        // Being static, the array takes no stack: 1024 handles of 4 bytes are 4096 bytes. Calls
        // share it and so must not overlap.
        static HMODULE handles[kMostModules];
        DWORD bytes = 0;
        if (!functions.enumModules(process, handles, sizeof handles, &bytes))
            return;
        // EnumProcessModules reports the bytes needed for all modules, which may exceed the array:
        // 6000 bytes mean 1500 modules, of which 1024 are read.
        const DWORD count = bytes / sizeof(HMODULE) < kMostModules ? bytes / sizeof(HMODULE) : kMostModules;
        for (DWORD i = 0; i < count; ++i) {
            char path[kLongestModuleName + 1] = {};
            char name[kLongestModuleName + 1] = {};
            MODULEINFO information = {};
            // The size given is one less than the zeroed buffer, so the last byte stays null even
            // for a cut name.
            functions.fileName(process, handles[i], path, kLongestModuleName);
            functions.baseName(process, handles[i], name, kLongestModuleName);
            if (functions.information(process, handles[i], &information, sizeof information))
                modules.AddCopy(ModuleOf(path, name, information.lpBaseOfDll, information.SizeOfImage));
        }
    };
    RunGuarded(walk, nullptr);
}

}  // namespace

bool EnumerateModules(Vector<ProcessModule>& modules)
{
    AddToolHelpModules(modules);
    // The vector should be empty on entry: with older entries in it PSAPI is not tried and the
    // result is true even if nothing was added.
    if (modules.IsEmpty())
        AddPsapiModules(modules);
    return !modules.IsEmpty();
}

const ProcessModule* ModuleHolding(const Vector<ProcessModule>& modules, std::uint32_t address)
{
    // The first match wins. The pointer leads into the vector, so it is good only while the vector
    // is unchanged; null means the address lies in no listed module.
    for (const ProcessModule& module : modules) {
        if (module.Holds(address))
            return &module;
    }
    return nullptr;
}
