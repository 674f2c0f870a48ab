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
// PATH is another build of hiscore.dll (e.g. main's) beside the same ZELS32.dll; the default is
// the one beside this program. Exit code 0, or 1 when the games could not be run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hiscore/host/numbers.h"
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
    int count = 1000;
    int others = 1;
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

int RunBriefLock(const Arguments& arguments) {
    LoadedModule module(arguments.module.empty() ? ModulePath().c_str() : arguments.module.c_str());
    if (!module.Loaded()) {
        Fail("no module");
    }
    HostSession host;
    host.SetSection(kShared);
    host.settings->count = 20;
    RunObjectInfos infos{};
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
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

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const Arguments arguments = ArgumentsFrom(argc, argv);
    if (mode == "rounds") {
        return RunRounds(arguments);
    }
    if (mode == "brief-lock") {
        return RunBriefLock(arguments);
    }
    std::printf("score_file_race.exe rounds [N] [others K] [module PATH]\n"
                "score_file_race.exe brief-lock [N] [module PATH]\n");
    return 1;
}
