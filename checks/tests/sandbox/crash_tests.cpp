// What the Wine sessions that the project starts (the tests', the demo's, the sandbox's) do with a
// program that faults: they end it at once with the fault's code, its error output showing the
// fault, its address and the calls that led there, so that a crash fails the run within seconds
// instead of waiting on a crash dialog on a display that nobody looks at.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include <tlhelp32.h>

#include "hiscore/win32/owned.h"
#include "hosting/paths/build_paths.h"
#include "checks/tests/support/piped_program.h"

namespace {

// Far longer than the crash debugger takes to print and end a program on a busy machine; one that
// shows its dialog never ends it.
constexpr DWORD kCrashBoundMs = 30000;

struct FaultedRun {
    bool ended = false;
    DWORD code = STILL_ACTIVE;
    std::string output;
};

// Ends the processes that the program started: a crash debugger that waits on its dialog keeps
// the test's own output open, so that the test run would wait for it after the test failed.
void EndProcessesStartedBy(DWORD parent) {
    const UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = snapshot && Process32First(snapshot.get(), &entry); more;
         more = Process32Next(snapshot.get(), &entry)) {
        if (entry.th32ParentProcessID != parent) {
            continue;
        }
        const UniqueHandle<HANDLE, CloseHandle> child(
            OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
        if (child) {
            TerminateProcess(child.get(), 1);
        }
    }
}

// Runs the program with its output and error output into one pipe, read while it runs, until
// the program has ended and every writer of the pipe (the crash debugger too) has let it go, or
// the bound has passed; a program still running then is ended.
FaultedRun RunFaultingProgram() {
    FaultedRun run;
    const std::string command = "\"" + ProgramFolder() + "faulting_program.exe\"";
    const PipedProgram program = StartPiped(command);
    if (!program.Started()) {
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    const DWORD begun = GetTickCount();
    bool open = true;
    while (GetTickCount() - begun < kCrashBoundMs && (open || !run.ended)) {
        run.ended = run.ended || WaitForSingleObject(program.process.get(), 20) == WAIT_OBJECT_0;
        DWORD waiting = 0;
        open = open &&
               PeekNamedPipe(program.output.get(), nullptr, 0, nullptr, &waiting, nullptr) != 0;
        if (open && waiting > 0) {
            std::string chunk(waiting, '\0');
            DWORD got = 0;
            if (ReadFile(program.output.get(), chunk.data(), waiting, &got, nullptr)) {
                run.output.append(chunk, 0, got);
            }
        }
    }
    GetExitCodeProcess(program.process.get(), &run.code);
    if (!run.ended) {
        EndProcessesStartedBy(program.id);
        TerminateProcess(program.process.get(), 1);
    }
    return run;
}

TEST(WineSession, EndsAProgramThatFaultsAtOnceWithTheFaultAndItsBacktrace) {
    const FaultedRun run = RunFaultingProgram();
    ASSERT_TRUE(run.ended) << "the program that faulted was still running after "
                           << kCrashBoundMs / 1000 << " s; it printed:\n"
                           << run.output;
    EXPECT_EQ(run.code, 0xC0000005u) << run.output; // an access violation
    EXPECT_NE(run.output.find("writing through a null pointer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("the write did not fault"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Unhandled exception: page fault on write access to 0x00000000"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Backtrace:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("=>0 0x"), std::string::npos) << run.output;
}

} // namespace
