// One game on the stand-in host, stepped from another process through named events: the rival of
// other games on the same score file, run by the two-games tests and by
// checks/bench/score_file_race.exe.
//   rival_game.exe writer RUN TAG WRITER ROUNDS SECTION [pause-at|pause-after N] [module PATH]
//       each round: creates an object of 20 entries, gives them the names and scores of the
//       round (rivals.h), says "ready TAG" where the driver made that event, and on "go TAG"
//       destroys it, so that it saves them; then "done TAG".
//       With pause-at N, each save says "mid-save" just before its Nth profile write (of either
//       function: a write of a key, of the whole section, or the call that has the profile
//       functions write out the file) and waits for "reader in"; with pause-after N, just after
//       it. N "swap" is the save's swap of its new file in (MoveFileExA).
//   rival_game.exe reader RUN TAG ROUNDS SECTION [module PATH]
//       each round: says "ready TAG" where the driver made that event, on "mid-save" creates an
//       object, says "reader in" as soon as its load waits for its turn at the file (or has read
//       it), destroys it again; then "done TAG".
//   rival_game.exe locker RUN HOLD_US PERIOD_US
//       opens the score file unshared for HOLD_US microseconds every PERIOD_US, until "stop";
//       prints how many times it held it.
// Exit codes: 0 done, 2 wrong arguments, 3 no module, 4 a wait ran out.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosting/standin/hostlib/host_session.h"
#include "hosting/standin/hostlib/loaded_module.h"
#include "hosting/standin/hostlib/score_file.h"
#include "checks/tests/support/import_patch.h"
#include "checks/tests/two_games/rival/rivals.h"

namespace {

constexpr DWORD kRoundBoundMs = 20000;
constexpr DWORD kReaderBoundMs = 5000;

[[noreturn]] void Quit(int code, const char* why) {
    std::fprintf(stderr, "rival_game: %s\n", why);
    std::exit(code);
}

HANDLE OpenOrQuit(const std::string& run, const std::string& what) {
    HANDLE event = OpenRivalEvent(run, what);
    if (event == nullptr) {
        Quit(2, ("no event " + what).c_str());
    }
    return event;
}

void WaitOrQuit(HANDLE event, DWORD boundMs, const char* what) {
    if (WaitForSingleObject(event, boundMs) != WAIT_OBJECT_0) {
        Quit(4, what);
    }
}

// The step of a save that the writer pauses at: its Nth profile write, counted from 1, or the swap.
constexpr int kSwapStep = -1;

struct Options {
    int pauseAt = 0; // none
    bool pauseAfter = false;
    std::string module;
};
Options OptionsFrom(int argc, char** argv, int first) {
    Options options;
    for (int i = first; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "pause-at" || name == "pause-after") {
            options.pauseAt = value == "swap" ? kSwapStep : std::atoi(value.c_str());
            options.pauseAfter = name == "pause-after";
            if (options.pauseAt == 0) {
                Quit(2, ("no step " + value).c_str());
            }
        } else if (name == "module") {
            options.module = argv[i + 1];
        } else {
            Quit(2, ("unknown option " + name).c_str());
        }
    }
    return options;
}

// One host with the module and an object of 20 entries on the given section.
class Game {
  public:
    Game(const std::string& section, const std::string& modulePath)
        : module_(modulePath.empty() ? ModulePath().c_str() : modulePath.c_str()) {
        if (!module_.Loaded()) {
            Quit(3, "no module");
        }
        host_.SetSection(section.c_str());
        host_.settings->count = 20;
        module_.Get<entry::GetRunObjectInfos>()(0, &infos_);
    }
    HMODULE Module() const { return module_.Handle(); }

    void Create() {
        object_ = host_.NewObject();
        module_.Get<entry::CreateRunObject>()(object_, host_.settings, &host_.creation);
    }
    void SetEntry(int slot, const std::string& name, uint32_t score) {
        const auto* actions = static_cast<const entry::Action*>(infos_.actionRoutines);
        const uint32_t position = static_cast<uint32_t>(slot + 1);
        actions[4](object_, position,
                   static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name.c_str())));
        actions[5](object_, position, score);
    }
    void Destroy() { module_.Get<entry::DestroyRunObject>()(object_, 0); }

  private:
    LoadedModule module_;
    HostSession host_;
    RunObjectInfos infos_{};
    RunObject* object_ = nullptr;
};

// The writer's pause in the middle of its save, at one of the module's calls.
struct SavePause {
    decltype(&WritePrivateProfileStringA) writeKey = nullptr;
    decltype(&WritePrivateProfileSectionA) writeSection = nullptr;
    decltype(&MoveFileExA) swap = nullptr;
    int at = 0;
    bool after = false;
    int writes = 0; // the save's profile writes so far, of both functions
    HANDLE midSave = nullptr;
    HANDLE readerIn = nullptr;
};
SavePause savePause;

void PauseIfAt(int step, bool after) {
    if (step == savePause.at && after == savePause.after) {
        SetEvent(savePause.midSave);
        WaitOrQuit(savePause.readerIn, kReaderBoundMs, "the reader did not come in");
    }
}

// The call, with the pause before or after it where the step is the one.
template <typename Call> auto PausedAround(int step, Call call) {
    PauseIfAt(step, false);
    const auto result = call();
    PauseIfAt(step, true);
    return result;
}

BOOL WINAPI PausingKeyWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    return PausedAround(++savePause.writes,
                        [&] { return savePause.writeKey(section, key, value, file); });
}
BOOL WINAPI PausingSectionWrite(LPCSTR section, LPCSTR lines, LPCSTR file) {
    return PausedAround(++savePause.writes,
                        [&] { return savePause.writeSection(section, lines, file); });
}
BOOL WINAPI PausingSwap(LPCSTR from, LPCSTR to, DWORD flags) {
    return PausedAround(kSwapStep, [&] { return savePause.swap(from, to, flags); });
}

// The module's imports of the calls that the pause counts, pointed at the pausing ones. A build
// that never writes a whole section has no such import, nor one that makes no swap.
class PausePatches {
  public:
    explicit PausePatches(HMODULE module)
        : key_(module, "KERNEL32.dll", "WritePrivateProfileStringA",
               reinterpret_cast<void*>(PausingKeyWrite)),
          section_(module, "KERNEL32.dll", "WritePrivateProfileSectionA",
                   reinterpret_cast<void*>(PausingSectionWrite)),
          swap_(module, "KERNEL32.dll", "MoveFileExA", reinterpret_cast<void*>(PausingSwap)) {
        savePause.writeKey = reinterpret_cast<decltype(savePause.writeKey)>(key_.Original());
        savePause.writeSection =
            reinterpret_cast<decltype(savePause.writeSection)>(section_.Original());
        savePause.swap = reinterpret_cast<decltype(savePause.swap)>(swap_.Original());
    }
    bool Applied(int at) const {
        return at == kSwapStep ? swap_.Applied() : key_.Applied() || section_.Applied();
    }

  private:
    ImportPatch key_;
    ImportPatch section_;
    ImportPatch swap_;
};

int RunWriter(int argc, char** argv) {
    if (argc < 7) {
        Quit(2, "writer RUN TAG WRITER ROUNDS SECTION");
    }
    const std::string run = argv[2], tag = argv[3];
    const int writer = std::atoi(argv[4]), rounds = std::atoi(argv[5]);
    const Options options = OptionsFrom(argc, argv, 7);
    Game game(argv[6], options.module);
    const UniqueKernelHandle go(OpenOrQuit(run, "go " + tag));
    const UniqueKernelHandle done(OpenOrQuit(run, "done " + tag));
    const UniqueKernelHandle ready(OpenRivalEvent(run, "ready " + tag));
    UniqueKernelHandle midSave, readerIn;
    std::unique_ptr<PausePatches> patches;
    if (options.pauseAt != 0) {
        midSave.reset(OpenOrQuit(run, "mid-save"));
        readerIn.reset(OpenOrQuit(run, "reader in"));
        patches = std::make_unique<PausePatches>(game.Module());
        if (!patches->Applied(options.pauseAt)) {
            Quit(2, "the module makes no such call");
        }
        savePause.at = options.pauseAt;
        savePause.after = options.pauseAfter;
        savePause.midSave = midSave.get();
        savePause.readerIn = readerIn.get();
    }
    for (int round = 1; round <= rounds; ++round) {
        game.Create();
        for (int slot = 0; slot < 20; ++slot) {
            game.SetEntry(slot, RivalName(tag, round, slot), RivalScore(writer, round, slot));
        }
        if (ready) {
            SetEvent(ready.get());
        }
        WaitOrQuit(go.get(), kRoundBoundMs, "no go");
        savePause.writes = 0;
        game.Destroy();
        SetEvent(done.get());
    }
    return 0;
}

// The reader says that it came in once its load waits for the turn at the file, or has read it.
struct ReaderEntry {
    decltype(&WaitForMultipleObjects) original = nullptr;
    HANDLE readerIn = nullptr;
    bool loading = false;
    bool said = false;
};
ReaderEntry readerEntry;

void SayReaderIn() {
    if (readerEntry.loading && !readerEntry.said) {
        readerEntry.said = true;
        SetEvent(readerEntry.readerIn);
    }
}

DWORD WINAPI SignallingWait(DWORD count, const HANDLE* handles, BOOL all, DWORD milliseconds) {
    SayReaderIn();
    return readerEntry.original(count, handles, all, milliseconds);
}

int RunReader(int argc, char** argv) {
    if (argc < 6) {
        Quit(2, "reader RUN TAG ROUNDS SECTION");
    }
    const std::string run = argv[2], tag = argv[3];
    const int rounds = std::atoi(argv[4]);
    const Options options = OptionsFrom(argc, argv, 6);
    Game game(argv[5], options.module);
    const UniqueKernelHandle midSave(OpenOrQuit(run, "mid-save"));
    const UniqueKernelHandle readerIn(OpenOrQuit(run, "reader in"));
    const UniqueKernelHandle done(OpenOrQuit(run, "done " + tag));
    const UniqueKernelHandle ready(OpenRivalEvent(run, "ready " + tag));
    // A module that takes no turn makes no such wait; it comes in once it has read the file.
    ImportPatch patch(game.Module(), "KERNEL32.dll", "WaitForMultipleObjects",
                      reinterpret_cast<void*>(SignallingWait));
    readerEntry.original = reinterpret_cast<decltype(readerEntry.original)>(patch.Original());
    readerEntry.readerIn = readerIn.get();
    for (int round = 1; round <= rounds; ++round) {
        if (ready) {
            SetEvent(ready.get());
        }
        WaitOrQuit(midSave.get(), kRoundBoundMs, "no save to read during");
        readerEntry.loading = true;
        readerEntry.said = false;
        game.Create();
        SayReaderIn();
        readerEntry.loading = false;
        game.Destroy();
        SetEvent(done.get());
    }
    return 0;
}

void SpinFor(double microseconds) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    do {
        QueryPerformanceCounter(&now);
    } while (1e6 * static_cast<double>(now.QuadPart - start.QuadPart) /
                 static_cast<double>(frequency.QuadPart) <
             microseconds);
}

int RunLocker(int argc, char** argv) {
    if (argc < 5) {
        Quit(2, "locker RUN HOLD_US PERIOD_US");
    }
    const std::string run = argv[2];
    const double hold = std::atof(argv[3]), period = std::atof(argv[4]);
    const UniqueKernelHandle stop(OpenOrQuit(run, "stop"));
    const std::string path = ScoreFilePath();
    long held = 0;
    while (WaitForSingleObject(stop.get(), 0) == WAIT_TIMEOUT) {
        LARGE_INTEGER frequency, start, now;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            SpinFor(hold);
            CloseHandle(file);
            ++held;
        }
        QueryPerformanceCounter(&now);
        const double spent = 1e6 * static_cast<double>(now.QuadPart - start.QuadPart) /
                             static_cast<double>(frequency.QuadPart);
        // Most of the pause asleep, its last millisecond or two awake, to keep the period.
        if (period - spent > 2000) {
            Sleep(static_cast<DWORD>((period - spent) / 1000) - 1);
        }
        QueryPerformanceCounter(&now);
        const double left = period - 1e6 * static_cast<double>(now.QuadPart - start.QuadPart) /
                                         static_cast<double>(frequency.QuadPart);
        if (left > 0) {
            SpinFor(left);
        }
    }
    std::printf("held the score file %ld times\n", held);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string role = argc > 1 ? argv[1] : "";
    if (role == "writer") {
        return RunWriter(argc, argv);
    }
    if (role == "reader") {
        return RunReader(argc, argv);
    }
    if (role == "locker") {
        return RunLocker(argc, argv);
    }
    Quit(2, "writer, reader or locker");
}
