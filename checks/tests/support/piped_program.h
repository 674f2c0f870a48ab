// A program of the build started with its output and its error output into one pipe, which the
// test reads while the program runs.
#pragma once

#include <string>

#include <windows.h>

#include "hiscore/win32/owned.h"

struct PipedProgram {
    UniqueHandle<HANDLE, CloseHandle> process;
    UniqueHandle<HANDLE, CloseHandle> thread;
    UniqueHandle<HANDLE, CloseHandle> output; // the pipe's read end
    DWORD id = 0;

    bool Started() const { return static_cast<bool>(process); }
};

// Not started when there is no pipe or the program cannot be started; the pipe's write end is
// the program's alone, so that the read end ends with the last of its writers.
inline PipedProgram StartPiped(std::string command) {
    PipedProgram program;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        return program;
    }
    program.output.reset(readEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &start, &process) != 0;
    CloseHandle(writeEnd);
    if (started) {
        program.process.reset(process.hProcess);
        program.thread.reset(process.hThread);
        program.id = process.dwProcessId;
    }
    return program;
}
