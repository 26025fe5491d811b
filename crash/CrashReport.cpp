/*
 * Writes the report section by section into one string. The module list is taken once, at the
 * start, and serves both to name the faulting module and to print the list. The register and
 * module sections begin with their own line breaks, so the order of the sections and the breaks
 * belong together. It must run on the faulting thread, because the thread ID written is that of
 * the caller.
 */
#include "crash/CrashReport.h"

#include "core/ThreadRegistry.h"
#include "crash/CallStack.h"
#include "crash/ExceptionText.h"
#include "crash/ProcessModules.h"
#include "crash/SystemFacts.h"
#include "session/StartupSettings.h"

namespace {

void AppendFault(const CrashRecord& record, const Vector<ProcessModule>& modules, String& sink)
{
    sink.Append("Exception: ");
    // A code without a text leaves the rest of this line empty; the line break before "Product"
    // then ends it, while after a text it makes a blank line.
    if (const char* text = ExceptionText(record.code)) {
        sink.Append(text);
        sink.Append("\r\n", 2);
    }
    sink.Append("\r\nProduct: ");
    sink.Append(Startup().engineTitle);
    sink.Append(" \r\n");
    sink.AppendFormat("Exception code: %08X\r\nAddress: %08X\r\n", record.code, record.address);
    if (const ProcessModule* module = ModuleHolding(modules, record.address))
        sink.AppendFormat("Module: %s\r\n", module->name.Data());
    if (record.code == EXCEPTION_ACCESS_VIOLATION)
        sink.AppendFormat("Read/write: %s\r\nMemory address: %08X\r\n", record.write ? "write" : "read",
                          record.dataAddress);
    sink.AppendFormat("Thread ID: %u  Main Thread: %u\r\n", static_cast<unsigned>(GetCurrentThreadId()),
                      static_cast<unsigned>(MainThreadId()));
}

void AppendRegisters(const CONTEXT& context, String& sink)
{
    sink.AppendFormat("\r\nCPU Registers:\r\nFlags: %08X", static_cast<unsigned>(context.EFlags));
    // Each label carries the line break before it, so the last register line stays open and the
    // next section ends it.
    const struct {
        const char* label;
        DWORD value;
    } registers[] = {
        {"\r\n  EAX: ", context.Eax},   {"\r\n  EBX: ", context.Ebx},   {"\r\n  ECX: ", context.Ecx},
        {"\r\n  EDX: ", context.Edx},   {"\r\n  EDI: ", context.Edi},   {"\r\n  ESI: ", context.Esi},
        {"\r\n  EIP: ", context.Eip},   {"\r\n  EBP: ", context.Ebp},   {"\r\n  ESP: ", context.Esp},
        {"\r\n   CS: ", context.SegCs}, {"\r\n   DS: ", context.SegDs}, {"\r\n   ES: ", context.SegEs},
        {"\r\n   FS: ", context.SegFs}, {"\r\n   GS: ", context.SegGs}, {"\r\n   SS: ", context.SegSs},
    };
    for (const auto& entry : registers)
        sink.AppendFormat("%s%08X", entry.label, static_cast<unsigned>(entry.value));
}

void AppendModules(const Vector<ProcessModule>& modules, String& sink)
{
    if (modules.IsEmpty())
        return;
    sink.Append("\r\n\r\nModules:\r\n");
    // The second column is the last address inside the module: base 00400000 with size 1000 hex
    // prints 00400FFF.
    for (const ProcessModule& module : modules)
        sink.AppendFormat("%08X %08X %s\r\n", module.base, module.base + module.size - 1, module.path.Data());
}

}  // namespace

void BuildCrashReport(const CrashRecord& record, String& sink)
{
    Vector<ProcessModule> modules;
    EnumerateModules(modules);
    AppendFault(record, modules, sink);
    AppendSystemFacts(sink);
    AppendRegisters(record.context, sink);
    AppendModules(modules, sink);
    sink.Append("\r\nCall Stack:\r\n");
    WriteCallStack(record.context, sink);
}
