// The top-level filter's decisions, given exception pointers as the system
// would pass them.
#include "core/ThreadRegistry.h"
#include "crash/CrashHandler.h"

#include <gtest/gtest.h>

namespace {

// Calls CrashFilter directly with hand-built exception records, so no real fault is raised. The
// fixture installs RecordingRoutine, which counts its calls, copies the record and returns
// whatever answer the test has chosen; a test then checks both the filter's return value and what
// the routine saw. The routine receives nothing but the record, so this state lives in file-level
// variables, which SetUp resets before each test. TearDown takes the routine out again, whichever
// one a test has put in its place.
int routineCalls = 0;
CrashRecord seen;
bool answer = false;

bool RecordingRoutine(const CrashRecord& record)
{
    ++routineCalls;
    seen = record;
    return answer;
}

// A routine that faults into the filter again while it runs.
LONG nestedAnswer = -1;
bool ReenteringRoutine(const CrashRecord& record);

// The pointers member refers to the record and context of the same object, so a copy would still
// point into the original. Build it in place and pass the address of pointers.
struct Fault {
    EXCEPTION_RECORD record = {};
    CONTEXT context = {};
    EXCEPTION_POINTERS pointers = {&record, &context};

    explicit Fault(DWORD code, DWORD flags = 0)
    {
        record.ExceptionCode = code, record.ExceptionFlags = flags;
    }
};

bool ReenteringRoutine(const CrashRecord&)
{
    ++routineCalls;
    Fault inner(EXCEPTION_ACCESS_VIOLATION);
    // nestedAnswer starts at -1, which differs from EXCEPTION_CONTINUE_SEARCH (0), so the test can
    // tell that this call really took place.
    nestedAnswer = CrashFilter(&inner.pointers);
    return true;
}

class CrashFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        routineCalls = 0;
        seen = CrashRecord{};
        answer = false;
        InstallCrashHandler(RecordingRoutine);
    }
    void TearDown() override { InstallCrashHandler(nullptr); }
};

}  // namespace

TEST_F(CrashFilterTest, PassesOnWithoutExceptionPointers)
{
    EXPECT_EQ(CrashFilter(nullptr), EXCEPTION_CONTINUE_SEARCH);
    // Here the structure exists but both of its pointers are null, which the filter must also
    // accept.
    EXCEPTION_POINTERS empty = {};
    EXPECT_EQ(CrashFilter(&empty), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(routineCalls, 0);
}

TEST_F(CrashFilterTest, PassesOnBreakpointsSingleStepsAndRuntimeExceptions)
{
    for (DWORD code : {0x80000003u, 0x80000004u, 0xC0000025u, 0xE06D7363u}) {
        Fault fault(code);
        EXPECT_EQ(CrashFilter(&fault.pointers), EXCEPTION_CONTINUE_SEARCH) << std::hex << code;
    }
    EXPECT_EQ(routineCalls, 0);
}

TEST_F(CrashFilterTest, HandsEveryOtherFaultToTheRoutineAndPassesItsAnswerOn)
{
    for (DWORD code : {0xC0000005u, 0xC0000094u, 0xC000001Du, 0x12345678u}) {
        for (bool endNow : {true, false}) {
            answer = endNow;
            Fault fault(code);
            EXPECT_EQ(CrashFilter(&fault.pointers),
                      endNow ? EXCEPTION_EXECUTE_HANDLER : EXCEPTION_CONTINUE_SEARCH)
                << std::hex << code;
            EXPECT_EQ(seen.code, code);
        }
    }
    // Four codes times two answers make eight calls, so no fault was dropped or reported twice.
    EXPECT_EQ(routineCalls, 8);
}

TEST_F(CrashFilterTest, AStackOverflowIsReportedOnTheCrashStackAndEndsTheProgram)
{
    // Being static, this can be written by a lambda without captures.
    static ULONG_PTR routineStack = 0;
    InstallCrashHandler([](const CrashRecord& record) {
        routineStack = reinterpret_cast<ULONG_PTR>(__builtin_frame_address(0));
        seen = record;
        // The answer is false, yet the filter is expected to end the program: for a stack overflow
        // the routine's answer does not decide.
        return false;
    });
    Fault fault(EXCEPTION_STACK_OVERFLOW);
    EXPECT_EQ(CrashFilter(&fault.pointers), EXCEPTION_EXECUTE_HANDLER);
    EXPECT_EQ(seen.code, 0xC00000FDu);
    // Outside the thread's own stack.
    MEMORY_BASIC_INFORMATION own = {}, used = {};
    // A thread's stack is a single reservation, so all its pages share one AllocationBase.
    // Different bases therefore mean that the routine ran on another stack.
    VirtualQuery(__builtin_frame_address(0), &own, sizeof own);
    VirtualQuery(reinterpret_cast<void*>(routineStack), &used, sizeof used);
    EXPECT_NE(own.AllocationBase, used.AllocationBase);
}

TEST_F(CrashFilterTest, FillsTheRecordOfAnAccessViolation)
{
    // Each parameter counts only if parameterCount covers it. With a count of 1 the kind is read,
    // giving a write, but the address 0x55 is ignored and dataAddress stays 0; with a count of 0
    // both are ignored.
    const struct {
        DWORD parameterCount;
        ULONG_PTR kind;
        ULONG_PTR address;
        bool write;
        std::uint32_t dataAddress;
    } cases[] = {
        {2, 1, 0, true, 0},
        {2, 0, 0x1234ABCD, false, 0x1234ABCD},
        {1, 1, 0x55, true, 0},
        {0, 1, 0x55, false, 0},
    };
    for (const auto& entry : cases) {
        Fault fault(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE);
        fault.record.ExceptionAddress = reinterpret_cast<void*>(0x00401234);
        fault.record.NumberParameters = entry.parameterCount;
        fault.record.ExceptionInformation[0] = entry.kind;
        fault.record.ExceptionInformation[1] = entry.address;
        fault.context.Eax = 0xDEADBEEF;
        fault.context.Eip = 0x00401234;
        CrashFilter(&fault.pointers);
        EXPECT_EQ(seen.address, 0x00401234u);
        EXPECT_EQ(seen.write, entry.write);
        EXPECT_EQ(seen.dataAddress, entry.dataAddress);
        EXPECT_FALSE(seen.continuable);
        EXPECT_TRUE(seen.inHandler);
        EXPECT_EQ(seen.context.Eax, 0xDEADBEEFu);
        EXPECT_EQ(seen.context.Eip, 0x00401234u);
    }
}

TEST_F(CrashFilterTest, ReadsNoAccessParametersForOtherCodes)
{
    Fault fault(EXCEPTION_INT_DIVIDE_BY_ZERO);
    // In an access violation these values would mean a write to 0x77, so the checks below fail if
    // the filter reads them without looking at the code.
    fault.record.NumberParameters = 2;
    fault.record.ExceptionInformation[0] = 1;
    fault.record.ExceptionInformation[1] = 0x77;
    CrashFilter(&fault.pointers);
    EXPECT_FALSE(seen.write);
    EXPECT_EQ(seen.dataAddress, 0u);
    EXPECT_TRUE(seen.continuable);
}

TEST_F(CrashFilterTest, LeavesTheFaultsOfRegisteredWorkersToThem)
{
    RegisterWorkerThread(GetCurrentThreadId());
    Fault fault(EXCEPTION_ACCESS_VIOLATION);
    const LONG result = CrashFilter(&fault.pointers);
    // Unregistering comes before the expectations so that this thread does not stay listed as a
    // worker for later tests.
    UnregisterWorkerThread(GetCurrentThreadId());
    EXPECT_EQ(result, EXCEPTION_EXECUTE_HANDLER);
    EXPECT_EQ(routineCalls, 0);
}

TEST_F(CrashFilterTest, PassesOnWhenNoRoutineIsInstalled)
{
    InstallCrashHandler(nullptr);
    Fault fault(EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(CrashFilter(&fault.pointers), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(routineCalls, 0);
}

TEST_F(CrashFilterTest, AFaultInsideTheRoutineGoesToTheSystem)
{
    InstallCrashHandler(ReenteringRoutine);
    Fault fault(EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(CrashFilter(&fault.pointers), EXCEPTION_EXECUTE_HANDLER);
    // The nested call is turned away without running the routine, which is why the count stays at
    // 1. The outer call still gets the routine's true.
    EXPECT_EQ(nestedAnswer, EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(routineCalls, 1);
    // The guard is lifted once the routine has returned.
    InstallCrashHandler(RecordingRoutine);
    // RecordingRoutine answers false here, which yields the same value as a refusal by the guard.
    // Only the count of 2 shows that the routine ran again.
    EXPECT_EQ(CrashFilter(&fault.pointers), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(routineCalls, 2);
}
