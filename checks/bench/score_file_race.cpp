// Two games at once on one score file, counted: the figures of the closing note, for any build of
// the module. Run by hand inside the Wine environment, like the sandbox:
//   score_file_race.exe rounds [N] [others K] [module PATH]
//       N rounds (1000) of two rival_game.exe writers that destroy, at the same moment, an object
//       each with its own 20 entries in one section, beside K other games' sections (1) that
//       neither touches. Counts the rounds whose section is one writer's whole table, mixes
//       both writers, lacks keys, holds a key twice or a line that neither wrote whole, and the
//       rounds in which another game's section was damaged.
//   score_file_race.exe brief-lock [N] [module PATH]
//       N loads (1000) of a stored table of 20 entries while a rival_game.exe locker opens the
//       file unshared for 0.8 ms every 5 ms: counts the loads that came back with defaults in
//       place of stored entries, and those whose save then wrote them over the stored table.
//   score_file_race.exe brief-lock-saves [N] [module PATH]
//       N saves (200) of a new table of 20 entries beside the same locker: counts the saves
//       written whole, those that left the file as it was, those partly written, and the entries
//       whose name is new beside an old score.
//   score_file_race.exe kill [N] [kb SIZE] [module PATH]
//       N games (52) killed at stepped moments of the save of their 20 entries, in a file of
//       about SIZE KB (40) of other games' sections, and one more at each step of the save: just
//       before each of its profile writes (of either function: of a key, of the whole section,
//       the flush), and just before and just after its swap of the new file in. Counts, of all
//       the kills, those that landed while the file was torn or a save's new file lay beside it,
//       and, after the next game's load and save, the files in which another game's section was
//       damaged, the killed game's section is neither its old table nor its new one, or the load
//       showed neither.
//   score_file_race.exe stop [N] [kb SIZE] [module PATH]
//       N games (25) stopped at stepped moments of the same save, and one more as each of its
//       steps begins, while a second game loads, inserts a score and saves on the same section;
//       then the first goes on. Counts the files in which another game's section was damaged or
//       that were left under 2 KB, and prints the second game's longest creation and
//       destruction.
// PATH is another build of hiscore.dll (e.g. main's) beside the same ZELS32.dll; the default is
// the one beside this program. Exit code 0, or 1 when the games could not be run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hiscore/host/numbers.h"
#include "hosting/paths/build_paths.h"
#include "hosting/standin/hostlib/host_session.h"
#include "hosting/standin/hostlib/loaded_module.h"
#include "hosting/standin/hostlib/score_file.h"
#include "checks/tests/two_games/rival/rivals.h"

namespace {

constexpr DWORD kRoundBoundMs = 20000;
const char* const kShared = "RaceShared";

[[noreturn]] void Fail(const char* what) {
    std::printf("FAILED: %s\n", what);
    std::exit(1);
}

struct Arguments {
    int count = 0;
    int others = 1;
    int kilobytes = 40;
    std::string module;
};
Arguments ArgumentsFrom(int argc, char** argv) {
    Arguments arguments;
    int i = 2;
    if (i < argc && std::atoi(argv[i]) > 0) {
        arguments.count = std::atoi(argv[i++]);
    }
    for (; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "others") {
            arguments.others = std::atoi(argv[i + 1]);
        } else if (name == "kb") {
            arguments.kilobytes = std::atoi(argv[i + 1]);
        } else if (name == "module") {
            arguments.module = argv[i + 1];
        } else {
            Fail(("unknown option " + name).c_str());
        }
    }
    return arguments;
}

using Section = std::vector<std::string>;

// The score file as its lines say, section by section, each line "key=value".
std::map<std::string, std::vector<Section>> ParseScoreFile() {
    std::map<std::string, std::vector<Section>> sections;
    std::istringstream text(ReadScoreFile());
    std::string line;
    Section* current = nullptr;
    while (std::getline(text, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
            std::vector<Section>& found = sections[line.substr(1, line.size() - 2)];
            found.emplace_back();
            current = &found.back();
        } else if (current != nullptr && !line.empty()) {
            current->push_back(line);
        }
    }
    return sections;
}

std::string OtherName(int other) {
    return "RaceOther" + std::to_string(other);
}
Section OtherLines(int other) {
    Section lines;
    for (int slot = 0; slot < 20; ++slot) {
        lines.push_back("N" + std::to_string(slot) + "=Other " + std::to_string(other) + " " +
                        std::to_string(slot));
        lines.push_back("S" + std::to_string(slot) + "=" + std::to_string(other * 100 + slot));
    }
    return lines;
}
Section WriterLines(const std::string& tag, int writer, int round) {
    Section lines;
    for (int slot = 0; slot < 20; ++slot) {
        lines.push_back("N" + std::to_string(slot) + "=" + RivalName(tag, round, slot));
        lines.push_back("S" + std::to_string(slot) + "=" +
                        std::to_string(RivalScore(writer, round, slot)));
    }
    return lines;
}

// The whole file as it stands before the first round: the other games' sections around the
// shared one.
void WriteStartingFile(int others, const Section& shared) {
    std::string text;
    const auto add = [&](const std::string& name, const Section& lines) {
        text += "[" + name + "]\r\n";
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
    };
    for (int other = 0; other < others; ++other) {
        if (other == others / 2) {
            add(kShared, shared);
        }
        add(OtherName(other), OtherLines(other));
    }
    if (others == 0) {
        add(kShared, shared);
    }
    std::ofstream(ScoreFilePath(), std::ios::binary | std::ios::trunc) << text;
}

struct RoundCounts {
    int whole = 0, mixed = 0, lost = 0, duplicated = 0, torn = 0, othersDamaged = 0;
};

void CountRound(const std::map<std::string, std::vector<Section>>& file, int round, int others,
                RoundCounts& counts) {
    const Section a = WriterLines("A", 0, round), b = WriterLines("B", 1, round);
    Section shared;
    const auto found = file.find(kShared);
    if (found != file.end()) {
        for (const Section& part : found->second) {
            shared.insert(shared.end(), part.begin(), part.end());
        }
    }
    if (shared == a || shared == b) {
        ++counts.whole;
    } else {
        std::map<std::string, int> seen;
        bool fromA = false, fromB = false, torn = false;
        for (const std::string& line : shared) {
            const std::string key = line.substr(0, line.find('='));
            ++seen[key];
            const auto inA = std::find(a.begin(), a.end(), line) != a.end();
            const auto inB = std::find(b.begin(), b.end(), line) != b.end();
            fromA = fromA || inA;
            fromB = fromB || inB;
            torn = torn || (!inA && !inB);
        }
        bool lost = false, duplicated = false;
        for (const std::string& line : a) {
            const std::string key = line.substr(0, line.find('='));
            lost = lost || seen[key] == 0;
            duplicated = duplicated || seen[key] > 1;
        }
        counts.mixed += fromA && fromB ? 1 : 0;
        counts.lost += lost ? 1 : 0;
        counts.duplicated += duplicated ? 1 : 0;
        counts.torn += torn ? 1 : 0;
    }
    for (int other = 0; other < others; ++other) {
        const auto section = file.find(OtherName(other));
        if (section == file.end() || section->second.size() != 1 ||
            section->second[0] != OtherLines(other)) {
            ++counts.othersDamaged;
            return;
        }
    }
}

// The score file as it was before the rounds, put back after them: the rounds rewrite the whole
// file, and the sections of the games on the machine are kept.
class KeptScoreFile {
  public:
    KeptScoreFile() {
        std::ifstream file(ScoreFilePath(), std::ios::binary);
        present_ = file.is_open();
        std::ostringstream bytes;
        bytes << file.rdbuf();
        bytes_ = bytes.str();
    }
    ~KeptScoreFile() {
        if (present_) {
            std::ofstream(ScoreFilePath(), std::ios::binary | std::ios::trunc) << bytes_;
        } else {
            DeleteFileA(ScoreFilePath().c_str());
        }
    }
    KeptScoreFile(const KeptScoreFile&) = delete;
    KeptScoreFile& operator=(const KeptScoreFile&) = delete;

  private:
    bool present_ = false;
    std::string bytes_;
};

int RunRounds(const Arguments& arguments) {
    const KeptScoreFile kept;
    const std::string run = "race " + std::to_string(GetCurrentProcessId());
    const std::string tail =
        " " + std::to_string(arguments.count) + " " + kShared +
        (arguments.module.empty() ? "" : " module \"" + arguments.module + "\"");
    WriteStartingFile(arguments.others, WriterLines("A", 0, 0));
    const Rival a(run, "A", "writer \"" + run + "\" A 0" + tail);
    const Rival b(run, "B", "writer \"" + run + "\" B 1" + tail);
    if (!a.Started() || !b.Started()) {
        Fail("no rival_game.exe beside this program");
    }
    RoundCounts counts;
    for (int round = 1; round <= arguments.count; ++round) {
        a.Go();
        b.Go();
        if (!a.Done(kRoundBoundMs) || !b.Done(kRoundBoundMs)) {
            Fail("a writer did not finish its round");
        }
        const int damagedBefore = counts.othersDamaged;
        CountRound(ParseScoreFile(), round, arguments.others, counts);
        if (counts.othersDamaged != damagedBefore) {
            // Every round starts from a sound file.
            WriteStartingFile(arguments.others, WriterLines("A", 0, round));
        }
    }
    std::printf("%d rounds of two saves at once, %d other sections beside them (%s)\n",
                arguments.count, arguments.others,
                arguments.module.empty() ? "hiscore.dll beside this program"
                                         : arguments.module.c_str());
    std::printf("  one writer's whole table      %d\n", counts.whole);
    std::printf("  both writers' entries mixed   %d\n", counts.mixed);
    std::printf("  keys missing                  %d\n", counts.lost);
    std::printf("  a key twice                   %d\n", counts.duplicated);
    std::printf("  a line neither wrote whole    %d\n", counts.torn);
    std::printf("  another section damaged       %d\n", counts.othersDamaged);
    return a.Finish(kRoundBoundMs) == 0 && b.Finish(kRoundBoundMs) == 0 ? 0 : 1;
}

std::string StoredName(int slot) {
    return "Stored " + std::to_string(slot);
}
uint32_t StoredScore(int slot) {
    return static_cast<uint32_t>(5000 - slot);
}

// Writes the stored table until it reads back whole: the locker may refuse any write.
void WriteStoredTable() {
    for (int attempt = 0; attempt < 2000; ++attempt) {
        bool whole = true;
        for (int slot = 0; slot < 20; ++slot) {
            const std::string n = "N" + std::to_string(slot), s = "S" + std::to_string(slot);
            char value[64] = {};
            GetPrivateProfileStringA(kShared, n.c_str(), "", value, sizeof value, kScoreFileName);
            if (value != StoredName(slot)) {
                whole = false;
                WritePrivateProfileStringA(kShared, n.c_str(), StoredName(slot).c_str(),
                                           kScoreFileName);
            }
            GetPrivateProfileStringA(kShared, s.c_str(), "", value, sizeof value, kScoreFileName);
            if (value != std::to_string(StoredScore(slot))) {
                whole = false;
                WritePrivateProfileStringA(
                    kShared, s.c_str(), std::to_string(StoredScore(slot)).c_str(), kScoreFileName);
            }
        }
        if (whole) {
            return;
        }
        Sleep(1);
    }
    Fail("the stored table could not be written back");
}

// The module the arguments name, or the one beside the program; the run ends without it.
LoadedModule ModuleOf(const Arguments& arguments) {
    LoadedModule module(arguments.module.empty() ? ModulePath().c_str() : arguments.module.c_str());
    if (!module.Loaded()) {
        Fail("no module");
    }
    return module;
}

// A game of 20 entries in the shared section, and the module's event routines.
void PlayInTheSharedSection(const LoadedModule& module, HostSession& host, RunObjectInfos& infos) {
    host.SetSection(kShared);
    host.settings->count = 20;
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
}

int RunBriefLock(const Arguments& arguments) {
    const LoadedModule module = ModuleOf(arguments);
    HostSession host;
    RunObjectInfos infos{};
    PlayInTheSharedSection(module, host, infos);
    const auto* expressions = static_cast<const entry::Expression*>(infos.expressionRoutines);
    WritePrivateProfileStringA(kShared, nullptr, nullptr, kScoreFileName);
    WriteStoredTable();

    const std::string run = "brief " + std::to_string(GetCurrentProcessId());
    const UniqueKernelHandle stop(CreateRivalEvent(run, "stop"));
    const Rival locker(run, "L", "locker \"" + run + "\" 800 5000");
    if (!locker.Started()) {
        Fail("no rival_game.exe beside this program");
    }
    int partly = 0, savedOver = 0;
    for (int load = 0; load < arguments.count; ++load) {
        RunObject* object = host.NewObject();
        module.Get<entry::CreateRunObject>()(object, host.settings, &host.creation);
        bool defaults = false;
        for (uint32_t position = 1; position <= 20; ++position) {
            const char* name = reinterpret_cast<const char*>(expressions[1](object, position));
            defaults =
                defaults || name != StoredName(static_cast<int>(position) - 1) ||
                expressions[0](object, position) != StoredScore(static_cast<int>(position) - 1);
        }
        module.Get<entry::DestroyRunObject>()(object, 0);
        if (defaults) {
            ++partly;
            const Section section = ScoreFileSection(kShared);
            bool over = false;
            for (const std::string& line : section) {
                over = over || line.find("=Empty") != std::string::npos || line.ends_with("=0");
            }
            if (over) {
                ++savedOver;
                WriteStoredTable();
            }
        }
    }
    SetEvent(stop.get());
    const DWORD lockerExit = locker.Finish(kRoundBoundMs);
    std::printf("%d loads of a stored table while another program holds the file unshared for "
                "0.8 ms every 5 ms (%s)\n",
                arguments.count,
                arguments.module.empty() ? "hiscore.dll beside this program"
                                         : arguments.module.c_str());
    std::printf("  came back partly defaults     %d\n", partly);
    std::printf("  and saved over the stored     %d\n", savedOver);
    WritePrivateProfileStringA(kShared, nullptr, nullptr, kScoreFileName);
    return lockerExit == 0 ? 0 : 1;
}

// The bytes of the file, once another program's brief hold lets them be read.
std::string ReadBesideHold() {
    for (int attempt = 0; attempt < 5000; ++attempt) {
        HANDLE file =
            CreateFileA(ScoreFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            Sleep(1);
            continue;
        }
        std::string text(GetFileSize(file, nullptr), '\0');
        DWORD got = 0;
        const bool read =
            ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr) &&
            got == text.size();
        CloseHandle(file);
        if (read) {
            return text;
        }
    }
    Fail("the score file could not be read beside the hold");
}

Section SectionOf(const std::string& text, const std::string& name) {
    Section lines;
    bool inside = false;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + name + "]";
        } else if (inside && !line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

int RunBriefLockSaves(const Arguments& arguments) {
    const KeptScoreFile kept;
    const LoadedModule module = ModuleOf(arguments);
    HostSession host;
    RunObjectInfos infos{};
    PlayInTheSharedSection(module, host, infos);
    const auto* actions = static_cast<const entry::Action*>(infos.actionRoutines);
    WriteStartingFile(arguments.others, WriterLines("A", 0, 0));

    const std::string run = "saves " + std::to_string(GetCurrentProcessId());
    const UniqueKernelHandle stop(CreateRivalEvent(run, "stop"));
    const Rival locker(run, "L", "locker \"" + run + "\" 1000 5000");
    if (!locker.Started()) {
        Fail("no rival_game.exe beside this program");
    }
    int whole = 0, asBefore = 0, partly = 0, newNameOldScore = 0;
    for (int save = 1; save <= arguments.count; ++save) {
        // Each save starts from the table before it, whole.
        WriteStartingFile(arguments.others, WriterLines("A", 0, save - 1));
        RunObject* object = host.NewObject();
        module.Get<entry::CreateRunObject>()(object, host.settings, &host.creation);
        for (int slot = 0; slot < 20; ++slot) {
            const std::string name = RivalName("A", save, slot);
            actions[4](object, static_cast<uint32_t>(slot + 1),
                       static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name.c_str())));
            actions[5](object, static_cast<uint32_t>(slot + 1), RivalScore(0, save, slot));
        }
        const std::string before = ReadBesideHold();
        module.Get<entry::DestroyRunObject>()(object, 0);
        const std::string after = ReadBesideHold();
        const Section lines = SectionOf(after, kShared);
        if (lines == WriterLines("A", 0, save)) {
            ++whole;
        } else if (after == before) {
            ++asBefore;
        } else {
            ++partly;
            const Section fresh = WriterLines("A", 0, save);
            for (size_t i = 0; i + 1 < lines.size() && i + 1 < fresh.size(); i += 2) {
                newNameOldScore += lines[i] == fresh[i] && lines[i + 1] != fresh[i + 1] ? 1 : 0;
            }
        }
    }
    SetEvent(stop.get());
    const DWORD lockerExit = locker.Finish(kRoundBoundMs);
    std::printf("%d saves of 20 new entries while another program holds the file unshared for "
                "1 ms every 5 ms (%s)\n",
                arguments.count,
                arguments.module.empty() ? "hiscore.dll beside this program"
                                         : arguments.module.c_str());
    std::printf("  written whole                 %d\n", whole);
    std::printf("  file left as it was           %d\n", asBefore);
    std::printf("  partly written                %d\n", partly);
    std::printf("  new names beside old scores   %d\n", newNameOldScore);
    return lockerExit == 0 ? 0 : 1;
}

// The file that every game of the kill rounds starts from, and the run that their writers are
// named after.
struct KillRun {
    std::string start;
    std::string otherSections; // the file without the killed game's section
    std::string run;
    std::string tail; // each writer's arguments after its tag
};

// Other games' sections of about 1 KB each, the killed game's in the middle.
KillRun KillRunOf(const Arguments& arguments) {
    const int others = arguments.kilobytes > 1 ? 2 * arguments.kilobytes : 1;
    WriteStartingFile(others, WriterLines("K", 0, 0));
    KillRun kills;
    kills.start = ReadScoreFile();
    kills.otherSections = WithoutSection(kills.start, kShared);
    kills.run = "kills " + std::to_string(GetCurrentProcessId());
    kills.tail = " 0 1 " + std::string(kShared) +
                 (arguments.module.empty() ? "" : " module \"" + arguments.module + "\"");
    return kills;
}

void PutStartingFile(const KillRun& kills) {
    RemoveNewScoreFiles();
    std::ofstream(ScoreFilePath(), std::ios::binary | std::ios::trunc) << kills.start;
}

// A writer of the run, started and ready for its save (with the options given, such as where it
// pauses in it); the run ends without one.
std::unique_ptr<Rival> ReadyWriter(const KillRun& kills, const std::string& tag,
                                   const UniqueKernelHandle& ready,
                                   const std::string& options = "") {
    auto writer = std::make_unique<Rival>(
        kills.run, tag, "writer \"" + kills.run + "\" " + tag + kills.tail + options);
    if (!writer->Started() || WaitForSingleObject(ready.get(), kRoundBoundMs) != WAIT_OBJECT_0) {
        Fail("a writer did not start");
    }
    return writer;
}

// A whole save, timed, to step the kills over.
DWORD TimedSaveMs(const KillRun& kills) {
    PutStartingFile(kills);
    const UniqueKernelHandle timedReady(CreateRivalEvent(kills.run, "ready T"));
    const auto timed = ReadyWriter(kills, "T", timedReady);
    const DWORD go = GetTickCount();
    timed->Go();
    if (!timed->Done(kRoundBoundMs)) {
        Fail("the timed save did not end");
    }
    const DWORD saveMs = GetTickCount() - go;
    timed->Finish(kRoundBoundMs);
    return saveMs;
}

// The game that lives after the killed one, or beside the stopped one, on the same section.
struct NextGame {
    const LoadedModule& module;
    HostSession& host;
    const RunObjectInfos& infos;
};

// What the rounds count: of a kill and the next life, or of a stop and the second game's life.
struct KillCounts {
    int landed = 0, tornFiles = 0, othersDamaged = 0, neither = 0, shownNeither = 0, emptied = 0;
    DWORD longestCreation = 0, longestDestruction = 0;
    int endedFirst = 0, writtenBeside = 0, damagedBeside = 0;
};

// The second game's load, its insert of a score and its save; the longest creation and the
// longest insert and destruction are kept.
void TimedSecondLife(const NextGame& second, KillCounts& counts) {
    RunObject* object = second.host.NewObject();
    const DWORD start = GetTickCount();
    second.module.Get<entry::CreateRunObject>()(object, second.host.settings,
                                                &second.host.creation);
    const DWORD created = GetTickCount();
    static_cast<const entry::Action*>(second.infos.actionRoutines)[9](
        object, 99000000u, reinterpret_cast<uintptr_t>("Second"));
    second.module.Get<entry::DestroyRunObject>()(object, 0);
    const DWORD destroyed = GetTickCount();
    counts.longestCreation = std::max(counts.longestCreation, created - start);
    counts.longestDestruction = std::max(counts.longestDestruction, destroyed - created);
}

// The game stopped in its save while the second game lives, and what the file holds once it went
// on; a game that ended before it could be stopped is counted as such.
void CountStoppedGame(const Rival& game, const KillRun& kills, const NextGame& second,
                      KillCounts& counts) {
    if (!game.Stop()) {
        if (!game.Ended(0)) {
            std::printf("  (could not stop the game: error %lu)\n", GetLastError());
            Fail("a game could not be stopped");
        }
        ++counts.endedFirst;
        return;
    }
    const std::string stopped = ReadScoreFile();
    TimedSecondLife(second, counts);
    const std::string written = ReadScoreFile();
    if (written != stopped) {
        ++counts.writtenBeside;
        counts.damagedBeside += WithoutSection(written, kShared) != kills.otherSections ? 1 : 0;
    }
    game.GoOn();
    if (!game.Ended(kRoundBoundMs)) {
        Fail("a stopped game did not end once it went on");
    }
    const std::string after = ReadScoreFile();
    counts.othersDamaged += WithoutSection(after, kShared) != kills.otherSections ? 1 : 0;
    counts.emptied += after.size() < 2048 ? 1 : 0;
}

// The game killed in its save, and what it left: a torn file, or a save's new file beside it.
void CountKilledGame(const Rival& game, const KillRun& kills, KillCounts& counts) {
    if (!game.Kill()) {
        Fail("a killed game did not end");
    }
    const std::string left = ReadScoreFile();
    const Section leftLines = SectionOf(left, kShared);
    const bool torn = WithoutSection(left, kShared) != kills.otherSections ||
                      (leftLines != WriterLines("K", 0, 0) && leftLines != WriterLines("K", 0, 1));
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    // The new file that a save makes beside the score file: the kill landed in the save.
    const bool newFileBeside =
        GetFileAttributesA((std::string(folder) + "\\zelscore.~00").c_str()) !=
        INVALID_FILE_ATTRIBUTES;
    counts.landed += torn || newFileBeside ? 1 : 0;
    counts.tornFiles += torn ? 1 : 0;
    counts.emptied += left.size() < 2048 ? 1 : 0;
}

// The next game after a kill: its load, and its save of what it loaded.
void CountNextLife(const NextGame& next, const KillRun& kills, KillCounts& counts) {
    const auto* expressions = static_cast<const entry::Expression*>(next.infos.expressionRoutines);
    RunObject* object = next.host.NewObject();
    next.module.Get<entry::CreateRunObject>()(object, next.host.settings, &next.host.creation);
    bool shownOld = true, shownNew = true;
    for (uint32_t position = 1; position <= 20; ++position) {
        const std::string name = reinterpret_cast<const char*>(expressions[1](object, position));
        shownOld = shownOld && name == RivalName("K", 0, static_cast<int>(position) - 1);
        shownNew = shownNew && name == RivalName("K", 1, static_cast<int>(position) - 1);
    }
    next.module.Get<entry::DestroyRunObject>()(object, 0);
    const std::string after = ReadScoreFile();
    const Section lines = SectionOf(after, kShared);
    counts.othersDamaged += WithoutSection(after, kShared) != kills.otherSections ? 1 : 0;
    counts.neither += lines != WriterLines("K", 0, 0) && lines != WriterLines("K", 0, 1) ? 1 : 0;
    counts.shownNeither += !shownOld && !shownNew ? 1 : 0;
}

// What a game killed or stopped left, and what the next game or the second game saw.
void CountRound(const Rival& game, const KillRun& kills, bool stop, const NextGame& next,
                KillCounts& counts) {
    if (stop) {
        CountStoppedGame(game, kills, next, counts);
        return;
    }
    CountKilledGame(game, kills, counts);
    CountNextLife(next, kills, counts);
}

// One game from the starting file, killed or stopped that many milliseconds into its save.
void KillRound(const KillRun& kills, DWORD moment, bool stop, const NextGame& next,
               KillCounts& counts) {
    PutStartingFile(kills);
    const UniqueKernelHandle ready(CreateRivalEvent(kills.run, "ready K"));
    const auto killed = ReadyWriter(kills, "K", ready);
    killed->Go();
    killed->Ended(moment);
    CountRound(*killed, kills, stop, next, counts);
}

// The events by which a writer pauses at a step of its save and is let go on.
struct StepEvents {
    UniqueKernelHandle paused;
    UniqueKernelHandle goOn;
};

// One game from the starting file, killed as its save comes to the step ("pause-at 3",
// "pause-after swap"), or stopped as the step begins. False, with nothing counted, where the save
// ended without that step.
bool StepRound(const KillRun& kills, const StepEvents& events, const std::string& step, bool stop,
               const NextGame& next, KillCounts& counts) {
    PutStartingFile(kills);
    ResetEvent(events.paused.get());
    ResetEvent(events.goOn.get());
    const UniqueKernelHandle ready(CreateRivalEvent(kills.run, "ready K"));
    const auto game = ReadyWriter(kills, "K", ready, " " + step);
    game->Go();
    if (!game->Said(events.paused.get(), kRoundBoundMs)) {
        if (!game->Ended(0)) {
            Fail("a game did not come to the step of its save");
        }
        return false;
    }
    if (stop) {
        SetEvent(events.goOn.get());
    }
    CountRound(*game, kills, stop, next, counts);
    return true;
}

// A round at each step of the save: before each of its profile writes, and before and after its
// swap. The number of profile writes that the save made.
int StepRounds(const KillRun& kills, bool stop, const NextGame& next, KillCounts& counts) {
    const StepEvents events{UniqueKernelHandle(CreateRivalEvent(kills.run, "mid-save")),
                            UniqueKernelHandle(CreateRivalEvent(kills.run, "reader in"))};
    constexpr int kMostWrites = 200;
    int writes = 0;
    while (writes < kMostWrites &&
           StepRound(kills, events, "pause-at " + std::to_string(writes + 1), stop, next, counts)) {
        ++writes;
    }
    for (const char* step : {"pause-at swap", "pause-after swap"}) {
        if (!StepRound(kills, events, step, stop, next, counts)) {
            Fail("the save made no swap");
        }
    }
    return writes;
}

// The kills or stops at the steps of the save, which the counts include.
void ReportSteps(const char* done, int writes) {
    std::printf("  and %d more %s at its steps: before each of its %d profile writes, and before\n"
                "  and after its swap; the counts are of all\n",
                writes + 2, done, writes);
}

void ReportStops(const Arguments& arguments, DWORD saveMs, size_t fileSize, int writes,
                 const KillCounts& counts) {
    std::printf("%d games stopped at stepped moments of a %lu ms save, in a file of %zu "
                "bytes, while another loads and saves (%s)\n",
                arguments.count, static_cast<unsigned long>(saveMs), fileSize,
                arguments.module.empty() ? "hiscore.dll beside this program"
                                         : arguments.module.c_str());
    ReportSteps("stopped", writes);
    std::printf("  ended before it could be stopped        %d\n", counts.endedFirst);
    std::printf("  the other game wrote the file           %d\n", counts.writtenBeside);
    std::printf("  and left another section damaged        %d\n", counts.damagedBeside);
    std::printf("  after the stopped game went on:\n");
    std::printf("  another section damaged                 %d\n", counts.othersDamaged);
    std::printf("  file left under 2 KB                    %d\n", counts.emptied);
    std::printf("  the other's longest creation            %lu ms\n",
                static_cast<unsigned long>(counts.longestCreation));
    std::printf("  the other's longest destruction         %lu ms\n",
                static_cast<unsigned long>(counts.longestDestruction));
}

void ReportKills(const Arguments& arguments, DWORD saveMs, size_t fileSize, int writes,
                 const KillCounts& counts) {
    std::printf("%d games killed at stepped moments of a %lu ms save, in a file of %zu bytes "
                "(%s)\n",
                arguments.count, static_cast<unsigned long>(saveMs), fileSize,
                arguments.module.empty() ? "hiscore.dll beside this program"
                                         : arguments.module.c_str());
    ReportSteps("killed", writes);
    std::printf("  landed while the file was torn or a new file beside it %d\n", counts.landed);
    std::printf("  left the file torn                                     %d\n", counts.tornFiles);
    std::printf("  left under 2 KB at the kill                            %d\n", counts.emptied);
    std::printf("  after the next life: another section damaged          %d\n",
                counts.othersDamaged);
    std::printf("  after the next life: neither old nor new table        %d\n", counts.neither);
    std::printf("  the next load showed neither                          %d\n",
                counts.shownNeither);
}

// Kills the first game at each moment, or stops it there while the second game lives.
int RunKills(const Arguments& arguments, bool stop) {
    const KeptScoreFile kept;
    const LoadedModule module = ModuleOf(arguments);
    const KillRun kills = KillRunOf(arguments);
    const DWORD saveMs = TimedSaveMs(kills);

    HostSession host;
    RunObjectInfos infos{};
    PlayInTheSharedSection(module, host, infos);
    const NextGame next{module, host, infos};
    KillCounts counts;
    for (int kill = 0; kill < arguments.count; ++kill) {
        const DWORD moment =
            saveMs * static_cast<DWORD>(kill) / static_cast<DWORD>(arguments.count);
        KillRound(kills, moment, stop, next, counts);
    }
    const int writes = StepRounds(kills, stop, next, counts);
    if (stop) {
        ReportStops(arguments, saveMs, kills.start.size(), writes, counts);
    } else {
        ReportKills(arguments, saveMs, kills.start.size(), writes, counts);
    }
    RemoveNewScoreFiles();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    Arguments arguments = ArgumentsFrom(argc, argv);
    const auto counted = [&](int count) {
        if (arguments.count == 0) {
            arguments.count = count;
        }
        return arguments;
    };
    if (mode == "rounds") {
        return RunRounds(counted(1000));
    }
    if (mode == "brief-lock") {
        return RunBriefLock(counted(1000));
    }
    if (mode == "brief-lock-saves") {
        return RunBriefLockSaves(counted(200));
    }
    if (mode == "kill") {
        return RunKills(counted(52), false);
    }
    if (mode == "stop") {
        return RunKills(counted(25), true);
    }
    std::printf("score_file_race.exe rounds [N] [others K] [module PATH]\n"
                "score_file_race.exe brief-lock [N] [module PATH]\n"
                "score_file_race.exe brief-lock-saves [N] [module PATH]\n"
                "score_file_race.exe kill [N] [kb SIZE] [module PATH]\n");
    return 1;
}
