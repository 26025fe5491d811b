/*
 * Turns a captured processor context into lines of text appended to the sink. The DbgHelp
 * functions are looked up at run time and gathered in one struct, which the walk and the symbol
 * lookup share. Each step of the walk updates the frame, whose addresses are then matched with the
 * module list and the symbols. Symbols are initialised before the first step, because the walk's
 * two callbacks come from the same library.
 */
#include "crash/CallStack.h"

#include "core/DynamicLibrary.h"
#include "crash/ProcessModules.h"

#include <dbghelp.h>

namespace {

constexpr int kMostFrames = 100;
constexpr int kLongestSymbolName = 2000;

class DebugHelpLibrary final : public DynamicLibrary {
public:
    DebugHelpLibrary() : DynamicLibrary(LibraryFromSystemFolder) {}
    const wchar_t* FileName() const override { return L"DBGHELP.DLL"; }
};

struct DebugHelp {
    decltype(&SymFromAddr) symbolFromAddress = nullptr;
    decltype(&SymInitialize) initialize = nullptr;
    decltype(&StackWalk64) stackWalk = nullptr;
    decltype(&SymFunctionTableAccess64) functionTableAccess = nullptr;
    decltype(&SymGetModuleBase64) moduleBase = nullptr;
};

// Succeeds when the library loads and Procs accepts the table. The pointers go straight into
// functions, so they may be called only after a true result and while library exists.
bool FindDebugHelp(DebugHelpLibrary& library, DebugHelp& functions)
{
    const LibraryProc procs[] = {
        {"SymFromAddr", reinterpret_cast<void**>(&functions.symbolFromAddress), false},
        {"SymInitialize", reinterpret_cast<void**>(&functions.initialize), false},
        {"StackWalk64", reinterpret_cast<void**>(&functions.stackWalk), false},
        {"SymFunctionTableAccess64", reinterpret_cast<void**>(&functions.functionTableAccess), false},
        {"SymGetModuleBase64", reinterpret_cast<void**>(&functions.moduleBase), false},
        {nullptr, nullptr, false},
    };
    return library.Load(library.FileName(), LibraryFromSystemFolder) && library.Procs(procs);
}

// The symbol's name, when the library has one of readable length.
bool SymbolName(const DebugHelp& functions, DWORD64 address, String& name)
{
    // SYMBOL_INFO ends in a one-character name array and the library writes the rest of the name
    // past it, so the union reserves 2000 further bytes and one for the null.
    union {
        SYMBOL_INFO info;
        char bytes[sizeof(SYMBOL_INFO) + kLongestSymbolName + 1];
    } symbol = {};
    symbol.info.SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol.info.MaxNameLen = kLongestSymbolName;
    DWORD64 displacement = 0;
    if (!functions.symbolFromAddress(GetCurrentProcess(), address, &displacement, &symbol.info))
        return false;
    // A length beyond the buffer would make Assign read past its end.
    if (symbol.info.NameLen == 0 || symbol.info.NameLen > kLongestSymbolName)
        return false;
    name.Assign(symbol.info.Name, static_cast<int>(symbol.info.NameLen));
    return true;
}

void WriteFrameLine(const DebugHelp& functions, const Vector<ProcessModule>& modules,
                    const STACKFRAME64& frame, String& sink)
{
    const auto programCounter = static_cast<std::uint32_t>(frame.AddrPC.Offset);
    // With a module and a symbol the line reads like "0019FF70 00401234 SETUP.EXE Run"; without a
    // module the two spaces stand next to each other.
    sink.AppendFormat("%08X %08X ", static_cast<std::uint32_t>(frame.AddrFrame.Offset), programCounter);
    if (const ProcessModule* module = ModuleHolding(modules, programCounter)) {
        String name(module->name);
        name.ToUpperAscii();
        sink.Append(name);
    }
    String symbol;
    if (SymbolName(functions, frame.AddrPC.Offset, symbol)) {
        sink.AppendChar(' ');
        sink.Append(symbol);
    }
    sink.Append("\r\n", 2);
}

}  // namespace

void WriteCallStack(const CONTEXT& context, String& sink)
{
    DebugHelpLibrary library;
    DebugHelp functions;
    if (!FindDebugHelp(library, functions))
        return;
    const HANDLE process = GetCurrentProcess();
    functions.initialize(process, nullptr, TRUE);

    STACKFRAME64 frame = {};
    frame.AddrPC.Offset = context.Eip;
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrFrame.Offset = context.Ebp;
    frame.AddrFrame.Mode = AddrModeFlat;
    frame.AddrStack.Offset = context.Esp;
    frame.AddrStack.Mode = AddrModeFlat;
    Vector<ProcessModule> modules;
    EnumerateModules(modules);

    // The walk may change the context it is given.
    CONTEXT walked = context;
    // The limit also ends a walk over a damaged stack whose frames lead back to each other.
    for (int i = 0; i < kMostFrames; ++i) {
        if (!functions.stackWalk(IMAGE_FILE_MACHINE_I386, process, GetCurrentThread(), &frame, &walked,
                                 nullptr, functions.functionTableAccess, functions.moduleBase, nullptr))
            break;
        if (frame.AddrPC.Offset == 0 || frame.AddrFrame.Offset == 0)
            break;
        WriteFrameLine(functions, modules, frame, sink);
    }
}
