// CreateRunObject + DestroyRunObject. First on a host whose services cost nothing: the stand-in's
// free font services, a storage provider and an UndrawObject that return at once (holding
// nothing, so that the table is the defaults, "Empty" and 0, and then holding a played table of
// 15-character names and 7-digit scores), and then the score file with the module's profile reads
// and writes answered at once as well (its own check of the file still reads the file). Then on the
// real score file beside the bare calls that the host and the system make for the same life: 20
// name and 20 score reads, a name and a score write per shown entry, the font entry and the undraw.
// In that part each life inserts a score that beats the table, so that every save writes values
// that differ from the stored ones, on score files of 40 KB, 1 MB and 10 MB of other applications'
// sections, each with the game's section of nothing but its keys (which a save writes at once)
// and then with a comment in it (which keeps the writes one by one); the free part's file has one
// section, or 1,000 others. Last, lives that make no new
// score (the save would write back what was read, and so writes nothing) on a played table beside
// 1, 100, 1,000 and 10,000 other sections, against the 40 bare reads that such a life must make.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checks/bench/bench_host.h"
#include "checks/bench/bench_timing.h"
#include "hiscore/host/numbers.h"
#include "checks/tests/support/import_patch.h"

namespace {

const char kSection[] = "BenchLifecycle";
constexpr int kFreeRounds = 201;
constexpr int kFreeLives = 200;
constexpr int kFileFreeRounds = 61;
constexpr int kFileFreeLives = 20;
constexpr int kInsertAction = 9; // "Insert a hiscore"

// What the free routines and functions were asked, to check each life against.
struct FreeCounts {
    int reads = 0;
    int writes = 0;
    int rewrites = 0; // writes of the text that the key held
    int undraws = 0;
} freeCounts;

// A table as a played game leaves it, names of 15 characters and scores of 7 digits, which the
// free storage can hold in place of nothing.
struct StoredRows {
    char names[kTableSize][16];
    char scores[kTableSize][8];
};

StoredRows PlayedRows() {
    StoredRows rows{};
    for (int slot = 0; slot < kTableSize; ++slot) {
        std::snprintf(rows.names[slot], sizeof rows.names[slot], "Player %02d of 20", slot + 1);
        std::snprintf(rows.scores[slot], sizeof rows.scores[slot], "%u",
                      9876543u - 123457u * static_cast<unsigned>(slot));
    }
    return rows;
}

// What the free storage holds; with nothing, each read gives its default, "Empty" or "0".
const StoredRows* storedRows = nullptr;

const char* StoredText(const char* key, const char* defaultText) {
    if (storedRows == nullptr) {
        return defaultText;
    }
    const int slot = std::atoi(key + 1);
    return key[0] == 'N' ? storedRows->names[slot] : storedRows->scores[slot];
}

void AnswerRead(const char* key, const char* defaultText, char* buffer, uint32_t size) {
    ++freeCounts.reads;
    lstrcpynA(buffer, StoredText(key, defaultText), static_cast<int>(size));
}

// Nothing in a life changes the table, so each shown entry is written back as it was read.
void TakeWrite(const char* key, const char* value) {
    ++freeCounts.writes;
    if (std::strcmp(value, StoredText(key, key[0] == 'N' ? "Empty" : "0")) == 0) {
        ++freeCounts.rewrites;
    }
}

uint32_t __stdcall FreeStorageRead(const char*, const char* key, const char* defaultText,
                                   char* buffer, uint32_t size) {
    AnswerRead(key, defaultText, buffer, size);
    return 0;
}
uint32_t __stdcall FreeStorageWrite(const char*, const char* key, const char* value) {
    TakeWrite(key, value);
    return 1;
}
uint32_t __stdcall FreeObjectRoutine(RunObject*, uint32_t, uint32_t) {
    ++freeCounts.undraws;
    return 0;
}
DWORD WINAPI FreeProfileRead(LPCSTR, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                             LPCSTR) {
    AnswerRead(key, defaultText, buffer, size);
    return static_cast<DWORD>(lstrlenA(buffer));
}
BOOL WINAPI FreeProfileWrite(LPCSTR, LPCSTR key, LPCSTR value, LPCSTR) {
    TakeWrite(key, value);
    return TRUE;
}
// A write of a whole section, which no life on free calls may make: it changes nothing.
BOOL WINAPI FreeProfileSectionWrite(LPCSTR, LPCSTR, LPCSTR) {
    ++freeCounts.writes;
    return TRUE;
}
// The section as the free storage holds it, which the module reads before a save to know whether
// the save changes the file.
DWORD WINAPI FreeProfileSection(LPCSTR, LPSTR buffer, DWORD size, LPCSTR) {
    DWORD at = 0;
    for (int slot = 0; slot < kTableSize; ++slot) {
        for (const char prefix : {'N', 'S'}) {
            char key[8];
            char line[64];
            wsprintfA(key, "%c%d", prefix, slot);
            wsprintfA(line, "%s=%s", key, StoredText(key, prefix == 'N' ? "Empty" : "0"));
            const DWORD length = static_cast<DWORD>(lstrlenA(line)) + 1;
            if (at + length + 1 < size) {
                lstrcpyA(buffer + at, line);
                at += length;
            }
        }
    }
    buffer[at] = '\0';
    return at;
}

// The profile writes that the module makes, of keys and of whole sections: none in a life that
// changes nothing; in a save, the section's at once or its keys one by one, and the flush.
struct WritesMade {
    decltype(&WritePrivateProfileStringA) key = nullptr;
    decltype(&WritePrivateProfileSectionA) section = nullptr;
    int keys = 0; // the flush included
    int sections = 0;
} writesMade;
BOOL WINAPI CountedWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    ++writesMade.keys;
    return writesMade.key(section, key, value, file);
}
BOOL WINAPI CountedSectionWrite(LPCSTR section, LPCSTR lines, LPCSTR file) {
    ++writesMade.sections;
    return writesMade.section(section, lines, file);
}

// The module's profile writes counted for as long as it lives. A build that never writes a
// whole section has no such import.
class CountedWrites {
  public:
    explicit CountedWrites(HMODULE module)
        : key_(module, "KERNEL32.dll", "WritePrivateProfileStringA",
               reinterpret_cast<void*>(CountedWrite)),
          section_(module, "KERNEL32.dll", "WritePrivateProfileSectionA",
                   reinterpret_cast<void*>(CountedSectionWrite)) {
        if (!key_.Applied()) {
            BenchFailed("the module's profile write import");
        }
        writesMade =
            WritesMade{reinterpret_cast<decltype(writesMade.key)>(key_.Original()),
                       reinterpret_cast<decltype(writesMade.section)>(section_.Original())};
    }
    CountedWrites(const CountedWrites&) = delete;
    CountedWrites& operator=(const CountedWrites&) = delete;

  private:
    ImportPatch key_;
    ImportPatch section_;
};

// The keys in the order the module reads them, N0, S0, N1, S1, ..., and writes the shown ones.
struct Keys {
    char key[2 * kTableSize][4];
};

Keys ReadOrder() {
    Keys keys{};
    for (int slot = 0; slot < kTableSize; ++slot) {
        std::snprintf(keys.key[2 * slot], 4, "N%d", slot);
        std::snprintf(keys.key[2 * slot + 1], 4, "S%d", slot);
    }
    return keys;
}

const Keys readOrder = ReadOrder();

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

std::string OtherSections(int sections = 1000, int first = 0) {
    std::ostringstream others;
    for (int app = first; app < first + sections; ++app) {
        others << "[Other game " << app << "]\r\n";
        for (int slot = 0; slot < 20; ++slot) {
            others << "N" << slot << "=Someone " << slot << "\r\nS" << slot << "="
                   << 1000 * (20 - slot) << "\r\n";
        }
    }
    return others.str();
}

// The free side of one life, made directly, each read and write through the function given: the
// font entry, 40 reads, the undraw, the release and 2 x count writes of what was read. False
// without a font entry.
template <typename Read, typename Write>
bool DirectLife(HostSession& host, FontRequest& request, RunObject* object, int count, Read read,
                Write write) {
    const uint32_t font = HostCreateFont(host.fontServices, kCreateFontKind, &request, 0, 0);
    char texts[2 * kTableSize][41];
    for (int key = 0; key < 2 * kTableSize; ++key) {
        read(readOrder.key[key], key % 2 == 0 ? "Empty" : "0", texts[key], sizeof texts[key]);
    }
    host.header->UndrawObject(object, 0, 0);
    HostDeleteFont(host.fontServices, font);
    for (int key = 0; key < 2 * count; ++key) {
        write(readOrder.key[key], texts[key]);
    }
    return font != 0;
}

// A score file of that many other games' sections with this one's played table among them.
std::string FileWithPlayedTable(int sections) {
    const StoredRows rows = PlayedRows();
    std::ostringstream file;
    file << OtherSections(sections / 2) << "[" << kSection << "]\r\n";
    for (int slot = 0; slot < kTableSize; ++slot) {
        file << "N" << slot << "=" << rows.names[slot] << "\r\nS" << slot << "="
             << rows.scores[slot] << "\r\n";
    }
    file << OtherSections(sections - sections / 2, sections / 2);
    return file.str();
}

// The host calls of one life, made directly: the font entry, 40 reads, the undraw, the release
// and 2 x count writes, each of a value that differs from what is stored.
bool BareLife(HostSession& host, FontRequest& request, RunObject* object, int count,
              uint32_t round) {
    const uint32_t font = HostCreateFont(host.fontServices, kCreateFontKind, &request, 0, 0);
    char key[16];
    char value[41];
    char score[33];
    bool read = font != 0;
    for (int slot = 0; slot < 20; ++slot) {
        wsprintfA(key, "%s%d", "N", slot);
        GetPrivateProfileStringA(kSection, key, "Empty", value, sizeof value, kScoreFileName);
        wsprintfA(key, "%s%d", "S", slot);
        GetPrivateProfileStringA(kSection, key, "0", score, sizeof score, kScoreFileName);
    }
    host.header->UndrawObject(object, 0, 0);
    HostDeleteFont(host.fontServices, font);
    bool written = true;
    for (int slot = 0; slot < count; ++slot) {
        wsprintfA(key, "%s%d", "N", slot);
        wsprintfA(value, "Bare %lu.%d", static_cast<unsigned long>(round), slot);
        written = WritePrivateProfileStringA(kSection, key, value, kScoreFileName) && written;
        wsprintfA(key, "%s%d", "S", slot);
        wsprintfA(score, "%lu", static_cast<unsigned long>(round * 20 + slot));
        written = WritePrivateProfileStringA(kSection, key, score, kScoreFileName) && written;
    }
    ClearRecordedCalls();
    return read && written;
}

// What each life of every part is made of: the module with its entry points, the host, the object
// that a life creates and destroys, and the font request of the direct calls.
struct Life {
    const LoadedModule& module;
    HostSession& host;
    int count; // 10: 40 reads, 20 writes
    entry::CreateRunObject::Type create;
    entry::DestroyRunObject::Type destroy;
    entry::Action insert;
    RunObject* object;
    FontRequest request;
};

Life LifeOn(const LoadedModule& module, HostSession& host) {
    const int count = host.settings->count;
    const auto create = module.Get<entry::CreateRunObject>();
    const auto destroy = module.Get<entry::DestroyRunObject>();
    RunObjectInfos infos{};
    if (module.Get<entry::GetRunObjectInfos>()(0, &infos) != 1) {
        BenchFailed("GetRunObjectInfos");
    }
    const auto insert = static_cast<const entry::Action*>(infos.actionRoutines)[kInsertAction];
    RunObject* object = host.NewObject();
    FontRequest request{};
    request.font = host.settings->font;
    return Life{module, host, count, create, destroy, insert, object, request};
}

// What a life on free services must have asked of them, checked after each life and after each
// time its calls are made directly: 40 reads, one undraw, the font entry made and released, and
// lifeWrites writes back of what was read.
struct FreeLifeCheck {
    FreeCallCount served;
    int lifeWrites;

    bool Asked() {
        const bool fontEntry = served.Exactly(2);
        const bool asked = freeCounts.reads == 40 && freeCounts.writes == lifeWrites &&
                           freeCounts.rewrites == lifeWrites && freeCounts.undraws == 1 &&
                           fontEntry;
        freeCounts = FreeCounts{};
        return asked;
    }
};

bool CreatedAndDestroyed(Life& life) {
    return life.create(life.object, life.host.settings, &life.host.creation) == 0 &&
           life.destroy(life.object, 0) == 0;
}

bool FreeLife(Life& life, FreeLifeCheck& check) {
    const bool lived = CreatedAndDestroyed(life);
    return lived && check.Asked();
}

// Lives on the storage provider, holding nothing (the table is the defaults) and then a played
// table: each writes 2 x count back to the provider.
void ProviderLives(Life& life, FreeLifeCheck& check) {
    HostSession& host = life.host;
    const auto freeLife = [&] { return FreeLife(life, check); };
    // The same calls made directly.
    const auto freeCalls = [&] {
        const bool made = DirectLife(
            host, life.request, life.object, life.count,
            [&](const char* key, const char* defaultText, char* buffer, uint32_t size) {
                host.context->StorageRead(kProviderSection, key, defaultText, buffer, size);
            },
            [&](const char* key, const char* value) {
                host.context->StorageWrite(kProviderSection, key, value);
            });
        return made && check.Asked();
    };
    std::vector<double> moduleNs, floorNs;
    host.UseProvider(true);
    const StoredRows played = PlayedRows();
    for (const auto& [what, rows] :
         {std::pair<const char*, const StoredRows*>{
              "create+destroy, storage provider, \"Empty\"/0 rows, per life", nullptr},
          std::pair<const char*, const StoredRows*>{
              "create+destroy, storage provider, "
              "15-character names and 7-digit scores, per life",
              &played}}) {
        storedRows = rows;
        AlternateRounds(kFreeRounds, kFreeLives, freeLife, "a life on free services", moduleNs,
                        freeCalls, "the free calls", floorNs);
        ReportModuleOnly(what, kFreeRounds, kFreeLives, moduleNs, floorNs);
    }
    storedRows = nullptr;
    host.UseProvider(false);
}

// Lives on the score file, its profile functions answered at once through the module's imports,
// in a file of one section and in the file of other games' sections given. None writes: the save
// reads its section first and sees that it would change nothing.
void FreeProfileLives(Life& life, FreeLifeCheck& check, const std::string& path,
                      const std::string& others) {
    const HMODULE module = life.module.Handle();
    ImportPatch reads(module, "KERNEL32.dll", "GetPrivateProfileStringA",
                      reinterpret_cast<void*>(FreeProfileRead));
    ImportPatch writes(module, "KERNEL32.dll", "WritePrivateProfileStringA",
                       reinterpret_cast<void*>(FreeProfileWrite));
    ImportPatch sectionWrites(module, "KERNEL32.dll", "WritePrivateProfileSectionA",
                              reinterpret_cast<void*>(FreeProfileSectionWrite));
    // A build that reads no section before its save has no such import.
    ImportPatch section(module, "KERNEL32.dll", "GetPrivateProfileSectionA",
                        reinterpret_cast<void*>(FreeProfileSection));
    if (!reads.Applied() || !writes.Applied()) {
        BenchFailed("the module's profile imports");
    }
    check.lifeWrites = 0;
    const auto freeLife = [&] { return FreeLife(life, check); };
    const auto fileCalls = [&] {
        const bool made = DirectLife(
            life.host, life.request, life.object, 0,
            [](const char* key, const char* defaultText, char* buffer, uint32_t size) {
                FreeProfileRead(kSection, key, defaultText, buffer, size, kScoreFileName);
            },
            [](const char* key, const char* value) {
                FreeProfileWrite(kSection, key, value, kScoreFileName);
            });
        return made && check.Asked();
    };
    std::vector<double> moduleNs, floorNs;
    for (const auto& [what, file] :
         {std::pair<const char*, std::string>{
              "create+destroy, free profile calls, one-section score file, per life",
              "[BenchLifecycle]\r\nN0=Ann\r\nS0=5000\r\n"},
          std::pair<const char*, std::string>{
              "create+destroy, free profile calls, 1,000 other sections, per life", others}}) {
        WriteFile(path, file);
        AlternateRounds(kFileFreeRounds, kFileFreeLives, freeLife, "a life on free calls", moduleNs,
                        fileCalls, "the free calls", floorNs);
        ReportModuleOnly(what, kFileFreeRounds, kFileFreeLives, moduleNs, floorNs);
    }
}

// The free host: the stand-in's free font services, the provider and the undraw, on the provider
// and then on the score file; the real ones are put back after.
void FreeServiceLives(Life& life, const std::string& path, const std::string& others) {
    HostSession& host = life.host;
    const StorageReadRoutine realRead = host.context->StorageRead;
    const StorageWriteRoutine realWrite = host.context->StorageWrite;
    const ObjectRoutine realUndraw = host.header->UndrawObject;
    host.context->StorageRead = FreeStorageRead;
    host.context->StorageWrite = FreeStorageWrite;
    host.header->UndrawObject = FreeObjectRoutine;
    StandinSetFreeServices(TRUE);
    FreeLifeCheck check{FreeCallCount{}, 2 * life.count};
    ProviderLives(life, check);
    FreeProfileLives(life, check, path, others);
    StandinSetFreeServices(FALSE);
    host.context->StorageRead = realRead;
    host.context->StorageWrite = realWrite;
    host.header->UndrawObject = realUndraw;
}

// A life of the module that inserts the score given, under a name of its own.
bool InsertingLife(Life& life, uint32_t score) {
    const bool created = life.create(life.object, life.host.settings, &life.host.creation) == 0;
    char name[32];
    wsprintfA(name, "Bench %lu", static_cast<unsigned long>(score));
    const bool inserted =
        life.insert(life.object, score, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name))) ==
        0;
    const bool destroyed = life.destroy(life.object, 0) == 0;
    ClearRecordedCalls();
    return created && inserted && destroyed;
}

struct ChangingFile {
    const char* what;
    int rounds;
    int lives;
    std::string file;
};

// The game's section in a changing file: as the saves leave it, nothing but its keys, which a save
// writes at once; or with a line of its own above them, which keeps a save's writes one by one.
struct ChangingSection {
    const char* what;
    const char* start; // what the file has of the section before the first save
    int sectionWrites; // of each save: the whole section's, and the key writes with the flush
    int keyWrites;
};

// The real stand-in and the real score file, of 40 KB, 1 MB and 10 MB. Each life's score beats
// every stored one and comes with a name of its own, so that all its shown entries move down and
// the save rewrites every one of them with a new value; the bare side's names and scores differ
// from slot to slot and from round to round for the same reason. The bare side writes the keys
// one by one, the same in both sections.
void ChangingSaves(Life& life, const std::string& path) {
    uint32_t topScore = 1000000;
    const auto moduleLife = [&] { return InsertingLife(life, ++topScore); };
    uint32_t bareRound = 0;
    const auto bareLife = [&] {
        return BareLife(life.host, life.request, life.object, life.count, ++bareRound);
    };
    const CountedWrites counted(life.module.Handle());
    const std::string header = std::string("[") + kSection + "]\r\n";
    for (const ChangingFile& setting :
         {ChangingFile{"create+insert+destroy, a score file of 40 KB", 41, 10, OtherSections(75)},
          ChangingFile{"create+insert+destroy, a score file of 1 MB", 11, 2, OtherSections(1900)},
          ChangingFile{"create+insert+destroy, a score file of 10 MB", 3, 1,
                       OtherSections(19400)}}) {
        for (const ChangingSection& section :
             {ChangingSection{"a section of its keys alone (written at once)", "", 1, 1},
              ChangingSection{"a section with a comment (written a key at a time)",
                              "; kept by hand\r\n", 0, 2 * life.count + 1}}) {
            WriteFile(path, setting.file + (*section.start == '\0' ? "" : header + section.start));
            if (!moduleLife()) { // the section exists from here on, for both sides
                BenchFailed("a first life");
            }
            writesMade.keys = writesMade.sections = 0;
            std::vector<double> realNs, bareNs;
            AlternateRounds(setting.rounds, setting.lives, moduleLife, "a life", realNs, bareLife,
                            "the bare calls", bareNs);
            const int saves = setting.rounds * setting.lives;
            if (writesMade.sections != saves * section.sectionWrites ||
                writesMade.keys != saves * section.keyWrites) {
                std::printf("%d saves made %d writes of the section and %d of keys\n", saves,
                            writesMade.sections, writesMade.keys);
                BenchFailed("the saves were not written as the section has them written");
            }
            const std::string what = std::string(setting.what) + ", " + section.what;
            ReportRatio(what.c_str(), setting.rounds, setting.lives, realNs, bareNs);
            std::printf("  the file                    %zu bytes\n", setting.file.size());
            std::printf(
                "  profile writes per save     %d of the whole section, %d of keys, the flush\n",
                section.sectionWrites, section.keyWrites - 1);
            // A module's life after the bare side's: its save is what the file holds.
            char stored[33] = {};
            if (!moduleLife() ||
                GetPrivateProfileStringA(kSection, "S0", "", stored, sizeof stored,
                                         kScoreFileName) == 0 ||
                std::strtoul(stored, nullptr, 10) != topScore) {
                BenchFailed("the module's save reached the score file");
            }
        }
    }
}

bool UnchangedLife(Life& life) {
    const bool lived = CreatedAndDestroyed(life);
    ClearRecordedCalls();
    return lived;
}

// The bare calls that the module must make for a life that changes nothing: the font entry, 40
// reads, the undraw and the release.
bool UnchangedBare(Life& life) {
    const bool made = DirectLife(
        life.host, life.request, life.object, 0,
        [](const char* key, const char* defaultText, char* buffer, uint32_t size) {
            GetPrivateProfileStringA(kSection, key, defaultText, buffer, size, kScoreFileName);
        },
        [](const char* key, const char* value) {
            WritePrivateProfileStringA(kSection, key, value, kScoreFileName);
        });
    ClearRecordedCalls();
    return made;
}

struct UnchangedFile {
    const char* what;
    int sections;
    int rounds;
    int lives;
};

// A life that makes no new score, as most lives of a game are: its save would write back what the
// load read, which changes nothing, so it writes nothing. Beside the bare calls, with the turn and
// the checks of the file included on the module's side, on a played table beside 1 to 10,000
// other sections.
void UnchangedLives(Life& life, const std::string& path) {
    const auto unchangedLife = [&] { return UnchangedLife(life); };
    const auto unchangedBare = [&] { return UnchangedBare(life); };
    const CountedWrites counted(life.module.Handle());
    for (const UnchangedFile& setting :
         {UnchangedFile{"create+destroy, values unchanged, 1 other section", 1, 41, 20},
          UnchangedFile{"create+destroy, values unchanged, 100 other sections", 100, 41, 20},
          UnchangedFile{"create+destroy, values unchanged, 1,000 other sections", 1000, 41, 10},
          UnchangedFile{"create+destroy, values unchanged, 10,000 other sections", 10000, 21, 5}}) {
        WriteFile(path, FileWithPlayedTable(setting.sections));
        const std::string before = ReadScoreFile();
        std::vector<double> realNs, bareNs;
        AlternateRounds(setting.rounds, setting.lives, unchangedLife, "a life", realNs,
                        unchangedBare, "the bare calls", bareNs);
        ReportRatio(setting.what, setting.rounds, setting.lives, realNs, bareNs);
        std::printf("  profile writes made         %d\n", writesMade.keys + writesMade.sections);
        writesMade.keys = writesMade.sections = 0;
        if (ReadScoreFile() != before) {
            BenchFailed("a life that changed nothing changed the score file");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // "unchanged": the lives that make no new score alone.
    const bool unchangedOnly = argc > 1 && std::strcmp(argv[1], "unchanged") == 0;
    const LoadedModule module = LoadModuleOrExit();
    // The score file is the prefix's own; what it held is put back at the end.
    const std::string path = ScoreFilePath();
    const std::string saved = ReadScoreFile();
    const std::string others = OtherSections();

    HostSession host;
    host.SetSection(kSection);
    Life life = LifeOn(module, host);
    if (!unchangedOnly) {
        FreeServiceLives(life, path, others);
        ChangingSaves(life, path);
    }
    UnchangedLives(life, path);
    WriteFile(path, saved);
    return 0;
}
