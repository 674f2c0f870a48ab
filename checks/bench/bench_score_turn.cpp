// What the turn at the score file costs a game: CreateRunObject (the load) and DestroyRunObject
// (the save) of this build beside the same of a build from before the turn, in alternating rounds
// of one run, on the real score file of one section; and the turn's own calls alone. Each
// life inserts a score that beats the table, so that every save rewrites the file.
//   bench_score_turn.exe [BEFORE]    BEFORE: a build of hiscore.dll from before the turn, beside
//                                    the same ZELS32.dll (default: hiscore_before.dll beside this
//                                    program, e.g. a copy of main's build/bin/hiscore.dll)
// Run by hand inside the Wine environment, like the sandbox.
#include <cstdio>
#include <string>
#include <vector>

#include "checks/bench/bench_host.h"
#include "checks/bench/bench_timing.h"
#include "hiscore/host/numbers.h"

namespace {

const char kSection[] = "BenchScoreTurn";
constexpr int kRounds = 41;
constexpr int kLives = 20;
constexpr int kInsertAction = 9; // "Insert a hiscore"
constexpr int kTurnCalls = 2000;

double Now() {
    static const double ticksPerNanosecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1e9;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerNanosecond;
}

// One build of the module with an object of its own on the shared host.
class Side {
  public:
    Side(const char* path, HostSession& host) : module_(path), host_(host) {
        if (!module_.Loaded()) {
            return;
        }
        RunObjectInfos infos{};
        module_.Get<entry::GetRunObjectInfos>()(0, &infos);
        insert_ = static_cast<const entry::Action*>(infos.actionRoutines)[kInsertAction];
        object_ = host.NewObject();
    }
    bool Loaded() const { return module_.Loaded(); }
    HMODULE Module() const { return module_.Handle(); }

    // One round of lives: nanoseconds per load and per save.
    void Round(uint32_t& score, std::vector<double>& loads, std::vector<double>& saves) {
        const auto create = module_.Get<entry::CreateRunObject>();
        const auto destroy = module_.Get<entry::DestroyRunObject>();
        double load = 0, save = 0;
        for (int life = 0; life < kLives; ++life) {
            const double start = Now();
            if (create(object_, host_.settings, &host_.creation) != 0) {
                BenchFailed("CreateRunObject");
            }
            const double loaded = Now();
            insert_(object_, ++score, reinterpret_cast<uintptr_t>("Bench"));
            const double inserted = Now();
            destroy(object_, 0);
            const double saved = Now();
            load += loaded - start;
            save += saved - inserted;
        }
        loads.push_back(load / kLives);
        saves.push_back(save / kLives);
    }

  private:
    LoadedModule module_;
    HostSession& host_;
    entry::Action insert_ = nullptr;
    RunObject* object_ = nullptr;
};

void ReportSides(const char* what, const std::vector<double>& turn,
                 const std::vector<double>& before) {
    std::printf("%s, %d rounds of %d lives\n", what, kRounds, kLives);
    PrintSides("with the turn", turn, "before the turn", before, "with/before");
}

// The calls of one turn, uncontended, as every load and every save makes them: the mutex is
// made owned, and waited for only where another copy has it open.
std::vector<double> TurnAlone() {
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        const double start = Now();
        for (int i = 0; i < kTurnCalls; ++i) {
            HANDLE turn = CreateMutexA(nullptr, TRUE, "Global\\zelscore.ini turn");
            if (GetLastError() == ERROR_ALREADY_EXISTS &&
                WaitForMultipleObjects(1, &turn, FALSE, 2000) != WAIT_OBJECT_0) {
                BenchFailed("the turn was not free");
            }
            ReleaseMutex(turn);
            CloseHandle(turn);
        }
        rounds.push_back((Now() - start) / kTurnCalls);
    }
    return rounds;
}

// The other calls that a load and a save make beside the profile reads and writes, each alone,
// on the score file as it stands: the look at the file before and after the reads, the section
// read before a save, and the search for new files that saves which died left beside the file,
// which a save that changes the file makes first.
void ReportOtherCallsAlone() {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    const std::string file = std::string(folder) + "\\" + kScoreFileName;
    const std::string leftovers = std::string(folder) + "\\zelscore.~*";
    std::vector<char> lines(32 * 1024);
    const struct {
        const char* what;
        void (*call)(const std::string&, const std::string&, std::vector<char>&);
    } calls[] = {
        {"the look at the file (GetFileAttributesExA)",
         [](const std::string& path, const std::string&, std::vector<char>&) {
             WIN32_FILE_ATTRIBUTE_DATA data{};
             GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
         }},
        {"the section read before a save (GetPrivateProfileSectionA)",
         [](const std::string&, const std::string&, std::vector<char>& room) {
             GetPrivateProfileSectionA(kSection, room.data(), static_cast<DWORD>(room.size()),
                                       kScoreFileName);
         }},
        {"the search for new files left beside the file, none there (FindFirstFileA)",
         [](const std::string&, const std::string& pattern, std::vector<char>&) {
             WIN32_FIND_DATAA found{};
             const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
             if (search != INVALID_HANDLE_VALUE) {
                 FindClose(search);
             }
         }},
    };
    for (const auto& call : calls) {
        std::vector<double> rounds;
        for (int round = 0; round < kRounds; ++round) {
            const double start = Now();
            for (int i = 0; i < kTurnCalls / 10; ++i) {
                call.call(file, leftovers, lines);
            }
            rounds.push_back((Now() - start) / (kTurnCalls / 10));
        }
        std::printf("%s\n  ", call.what);
        PrintSpread("us", 1000.0, SpreadOf(rounds));
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string beforePath = argc > 1 ? argv[1] : ProgramFolder() + "hiscore_before.dll";
    HostSession host;
    host.SetSection(kSection);
    WritePrivateProfileStringA(kSection, nullptr, nullptr, kScoreFileName);
    Side turn(ModulePath().c_str(), host);
    Side before(beforePath.c_str(), host);
    if (!turn.Loaded()) {
        BenchFailed("no module beside the program");
    }
    const Spread alone = SpreadOf(TurnAlone());
    std::printf("the turn alone (CreateMutexA, owned at once where it is new, ReleaseMutex, "
                "CloseHandle)\n  ");
    PrintSpread("us", 1000.0, alone);
    std::printf("\n");
    WritePrivateProfileStringA(kSection, "N0", "Bench", kScoreFileName);
    ReportOtherCallsAlone();
    if (!before.Loaded()) {
        std::printf("no build from before the turn at %s: nothing to compare\n",
                    beforePath.c_str());
        return 0;
    }
    if (before.Module() == turn.Module()) {
        BenchFailed("the build from before the turn was taken for this one");
    }
    uint32_t score = 0;
    std::vector<double> turnLoads, turnSaves, beforeLoads, beforeSaves;
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            turn.Round(score, turnLoads, turnSaves);
            before.Round(score, beforeLoads, beforeSaves);
        } else {
            before.Round(score, beforeLoads, beforeSaves);
            turn.Round(score, turnLoads, turnSaves);
        }
    }
    ReportSides("load (CreateRunObject), one-section score file", turnLoads, beforeLoads);
    ReportSides("save (DestroyRunObject), one-section score file", turnSaves, beforeSaves);
    WritePrivateProfileStringA(kSection, nullptr, nullptr, kScoreFileName);
    return 0;
}
