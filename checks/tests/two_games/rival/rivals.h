// Games of two (or more) host processes on one score file: the driver starts rival_game.exe
// processes and steps them round by round through named events, each with a bound.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include "hiscore/win32/owned.h"

using UniqueKernelHandle = UniqueHandle<HANDLE, CloseHandle>;

// What every process of one run names its events after, so that runs side by side do not meet.
inline std::string RivalEventName(const std::string& run, const std::string& what) {
    return "rival " + run + " " + what;
}

inline HANDLE CreateRivalEvent(const std::string& run, const std::string& what) {
    return CreateEventA(nullptr, FALSE, FALSE, RivalEventName(run, what).c_str());
}

inline HANDLE OpenRivalEvent(const std::string& run, const std::string& what) {
    return OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, RivalEventName(run, what).c_str());
}

// Removes the new files that saves killed in earlier rounds left beside the score file, so that
// one found there after a kill is the killed save's.
inline void RemoveNewScoreFiles() {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((std::string(folder) + "\\zelscore.~*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        DeleteFileA((std::string(folder) + "\\" + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The entries of one writer's table in one round: slot 2 of writer "A" in round 7 is named
// "A-r7-s2", with the score 7002 for the first writer (index 0) and 1007002 for the second.
inline std::string RivalName(const std::string& tag, int round, int slot) {
    return tag + "-r" + std::to_string(round) + "-s" + std::to_string(slot);
}
inline uint32_t RivalScore(int writer, int round, int slot) {
    return static_cast<uint32_t>(writer) * 1000000u + static_cast<uint32_t>(round) * 1000u +
           static_cast<uint32_t>(slot);
}

// One rival process, stepped by "go <tag>" and answering "done <tag>".
class Rival {
  public:
    // Starts `rival_game.exe ARGUMENTS` from the folder of the running program.
    Rival(const std::string& run, const std::string& tag, const std::string& arguments)
        : go_(CreateRivalEvent(run, "go " + tag)), done_(CreateRivalEvent(run, "done " + tag)) {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string program(path);
        program = program.substr(0, program.find_last_of("\\/") + 1) + "rival_game.exe";
        std::string line = "\"" + program + "\" " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, &startup, &started)) {
            process_.reset(started.hProcess);
            thread_.reset(started.hThread);
        }
    }

    ~Rival() {
        if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.get(), 99);
        }
    }
    Rival(const Rival&) = delete;
    Rival& operator=(const Rival&) = delete;

    bool Started() const { return static_cast<bool>(process_) && go_ && done_; }
    void Go() const { SetEvent(go_.get()); }
    // False when the round did not end within the bound, or the process ended instead.
    bool Done(DWORD boundMs) const { return Said(done_.get(), boundMs); }
    // Whether the game set the event within the bound, false as soon as the process ended.
    bool Said(HANDLE event, DWORD boundMs) const {
        const HANDLE either[2] = {event, process_.get()};
        return WaitForMultipleObjects(2, either, FALSE, boundMs) == WAIT_OBJECT_0;
    }
    // Ends the process at once, as a player ends a game that hangs; true once it has ended.
    bool Kill() const {
        TerminateProcess(process_.get(), 99);
        return WaitForSingleObject(process_.get(), 10000) == WAIT_OBJECT_0;
    }
    // Stops the game where it is, as a debugger or a stuck driver stops it, and lets it go on.
    bool Stop() const { return SuspendThread(thread_.get()) != static_cast<DWORD>(-1); }
    bool GoOn() const { return ResumeThread(thread_.get()) != static_cast<DWORD>(-1); }
    // Waits for the process to end by itself, at most for the time given; true when it ended.
    bool Ended(DWORD boundMs) const {
        return WaitForSingleObject(process_.get(), boundMs) == WAIT_OBJECT_0;
    }
    // The exit code, or STILL_ACTIVE when the process did not end within the bound.
    DWORD Finish(DWORD boundMs) const {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(process_.get(), boundMs) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process_.get(), &code);
        } else {
            TerminateProcess(process_.get(), 99);
        }
        return code;
    }

  private:
    UniqueKernelHandle go_;
    UniqueKernelHandle done_;
    UniqueKernelHandle process_;
    UniqueKernelHandle thread_;
};
