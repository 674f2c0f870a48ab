// Two games at once on one machine: two host processes load and save the same section of the
// score file together, with a third game's section beside it; and the one turn at the file that
// every copy of the module takes around its reads and its writes.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "checks/tests/support/import_patch.h"
#include "checks/tests/support/module_fixture.h"
#include "checks/tests/two_games/rival/rivals.h"

namespace {

constexpr DWORD kRoundBoundMs = 20000;

// The lines of a section as any program reads them from the score file, "key=value" each.
std::vector<std::string> SectionLines(const std::string& section) {
    std::vector<char> text(1 << 16);
    const DWORD length = GetPrivateProfileSectionA(section.c_str(), text.data(),
                                                   static_cast<DWORD>(text.size()), "zelscore.ini");
    std::vector<std::string> lines;
    for (DWORD at = 0; at < length; at += static_cast<DWORD>(lines.back().size()) + 1) {
        lines.emplace_back(text.data() + at);
    }
    return lines;
}

// A writer's whole table of one round: N0..N19 and S0..S19, in the order a save writes them.
std::vector<std::string> WholeTable(const std::string& tag, uint32_t writer, int round) {
    std::vector<std::string> lines;
    for (int slot = 0; slot < 20; ++slot) {
        const std::string number = std::to_string(slot);
        lines.push_back("N" + number + "=" + tag + "-r" + std::to_string(round) + "-s" + number);
        lines.push_back("S" + number + "=" +
                        std::to_string(writer * 1000000u + static_cast<uint32_t>(round) * 1000u +
                                       static_cast<uint32_t>(slot)));
    }
    return lines;
}

void WriteFileText(const std::string& text) {
    const UniqueKernelHandle file(CreateFileA(ScoreFilePath().c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The file's bytes, read once another program's brief hold lets them be read.
std::string ReadBesideHold() {
    for (int attempt = 0; attempt < 2000; ++attempt) {
        const UniqueKernelHandle file(CreateFileA(ScoreFilePath().c_str(), GENERIC_READ,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.get() == INVALID_HANDLE_VALUE) {
            Sleep(1);
            continue;
        }
        std::string text(GetFileSize(file.get(), nullptr), '\0');
        DWORD got = 0;
        if (ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &got, nullptr) &&
            got == text.size()) {
            return text;
        }
    }
    return "(the file could not be read)";
}

// A section's "key=value" lines in a file's text.
std::vector<std::string> LinesOf(const std::string& text, const std::string& section) {
    std::vector<std::string> lines;
    bool inside = false;
    for (size_t at = 0; at < text.size();) {
        const size_t newline = text.find('\n', at);
        const size_t end = newline == std::string::npos ? text.size() : newline + 1;
        std::string line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + section + "]";
        } else if (inside && !line.empty()) {
            lines.push_back(line);
        }
        at = end;
    }
    return lines;
}

bool FileThere(const std::string& name) {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    return GetFileAttributesA((std::string(folder) + "\\" + name).c_str()) !=
           INVALID_FILE_ATTRIBUTES;
}

std::string Shown(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + " ";
    }
    return text;
}

class TwoGamesTest : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        run = std::to_string(GetCurrentProcessId()) + " " +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        third = section + "_third";
        RemoveScoreFileSection(third.c_str());
        for (int slot = 0; slot < 20; ++slot) {
            const std::string number = std::to_string(slot);
            const std::string name = "Third " + number, score = std::to_string(slot * 7);
            WritePrivateProfileStringA(third.c_str(), ("N" + number).c_str(), name.c_str(),
                                       "zelscore.ini");
            WritePrivateProfileStringA(third.c_str(), ("S" + number).c_str(), score.c_str(),
                                       "zelscore.ini");
            thirdLines.push_back("N" + number + "=" + name);
            thirdLines.push_back("S" + number + "=" + score);
        }
    }
    void TearDown() override {
        RemoveScoreFileSection(third.c_str());
        RemoveScoreFileSection(section.c_str());
    }

    // An entry stored as "0005" and a score of 4 that does not beat it: the save writes "5" back
    // only if the load read the stored entry and the save was made.
    void ExpectTheStoredTableLoadedAndSaved() {
        WriteStored("N0", "Old");
        WriteStored("S0", "0005");
        host.settings->count = 1;
        RunObject* object = host.NewObject();
        ASSERT_EQ(Create(object), 0u);
        RunObjectInfos infos{};
        module.Get<entry::GetRunObjectInfos>()(0, &infos);
        const entry::Action insert = static_cast<const entry::Action*>(infos.actionRoutines)[9];
        insert(object, 4, reinterpret_cast<uintptr_t>("Low"));
        ASSERT_EQ(Destroy(object), 0u);
        EXPECT_EQ(ScoreFileSection(section.c_str()), (std::vector<std::string>{"N0=Old", "S0=5"}));
    }

    std::string run;
    std::string third;
    std::vector<std::string> thirdLines;
};

// Both destroy an object with their own 20 entries at the same moment: each save is written
// whole, one after the other, and nothing else in the file is touched.
TEST_F(TwoGamesTest, TwoSavesAtOnceLeaveOneWholeTableAndTheThirdSection) {
    constexpr int kRounds = 40;
    const std::string rounds = " " + std::to_string(kRounds) + " " + section;
    // Both games up, their objects made, before either is told to save: on a busy machine one
    // may start seconds after the other.
    const UniqueKernelHandle aReady(CreateRivalEvent(run, "ready A"));
    const UniqueKernelHandle bReady(CreateRivalEvent(run, "ready B"));
    const Rival a(run, "A", "writer \"" + run + "\" A 0" + rounds);
    const Rival b(run, "B", "writer \"" + run + "\" B 1" + rounds);
    ASSERT_TRUE(a.Started());
    ASSERT_TRUE(b.Started());
    for (int round = 1; round <= kRounds; ++round) {
        ASSERT_TRUE(a.Said(aReady.get(), kRoundBoundMs)) << round;
        ASSERT_TRUE(b.Said(bReady.get(), kRoundBoundMs)) << round;
        a.Go();
        b.Go();
        ASSERT_TRUE(a.Done(kRoundBoundMs)) << round;
        ASSERT_TRUE(b.Done(kRoundBoundMs)) << round;
        const std::vector<std::string> lines = SectionLines(section);
        EXPECT_TRUE(lines == WholeTable("A", 0, round) || lines == WholeTable("B", 1, round))
            << "round " << round << ": " << Shown(lines);
        EXPECT_EQ(SectionLines(third), thirdLines) << "round " << round;
    }
    EXPECT_EQ(a.Finish(kRoundBoundMs), 0u);
    EXPECT_EQ(b.Finish(kRoundBoundMs), 0u);
}

// A game that starts while another saves reads the file once the save is over: never the half
// that is written, nor the defaults of a file cut short, which it would save over the table. On
// both ways of writing the save: the writer waits for the reader in the middle of it.
TEST_F(TwoGamesTest, AGameStartedDuringASaveReadsTheWholeTable) {
    constexpr int kRounds = 12;
    const struct {
        const char* what;
        const char* comment; // a line of the section's own, or ""
        const char* pause;
    } cases[] = {
        // The new file holds the whole new section and the score file the old one: the pause is
        // at the flush after the one write of the section.
        {"a section of the save's keys, written at once", "", "pause-at 2"},
        // Half the keys are written on the new file: the pause is before N10's write.
        {"a section with a comment, written a key at a time", "; kept by hand", "pause-at 21"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string tag = *each.comment == '\0' ? "A" : "K";
        const std::string writerTag = "W" + tag, readerTag = "R" + tag;
        std::vector<std::string> ownLines;
        if (*each.comment != '\0') {
            ownLines.push_back(each.comment);
        }
        std::string text = WithoutSection(ReadScoreFile(), section) + "[" + section + "]\r\n";
        for (const std::string& line : ownLines) {
            text += line + "\r\n";
        }
        for (const std::string& line : WholeTable(writerTag, 0, 0)) {
            text += line + "\r\n";
        }
        WriteFileText(text);
        const UniqueKernelHandle midSave(CreateRivalEvent(run, "mid-save"));
        const UniqueKernelHandle readerIn(CreateRivalEvent(run, "reader in"));
        // The writer waits for the reader in the middle of its save only briefly, as a hung
        // reader is not waited for: the reader is up and waiting for the save before the save
        // begins, however long a game takes to start on a busy machine.
        const UniqueKernelHandle readerReady(CreateRivalEvent(run, "ready " + readerTag));
        const std::string rounds = " " + std::to_string(kRounds) + " " + section;
        const Rival writer(run, writerTag,
                           "writer \"" + run + "\" " + writerTag + " 0" + rounds + " " +
                               each.pause);
        const Rival reader(run, readerTag, "reader \"" + run + "\" " + readerTag + rounds);
        ASSERT_TRUE(writer.Started());
        ASSERT_TRUE(reader.Started());
        for (int round = 1; round <= kRounds; ++round) {
            ASSERT_TRUE(reader.Said(readerReady.get(), kRoundBoundMs)) << round;
            writer.Go();
            ASSERT_TRUE(writer.Done(kRoundBoundMs)) << round;
            ASSERT_TRUE(reader.Done(kRoundBoundMs)) << round;
            EXPECT_EQ(SectionLines(section), WholeTable(writerTag, 0, round)) << "round " << round;
            EXPECT_EQ(SectionLines(third), thirdLines) << "round " << round;
        }
        // The section's own line kept where it stood.
        const std::vector<std::string> table = WholeTable(writerTag, 0, kRounds);
        ownLines.insert(ownLines.end(), table.begin(), table.end());
        EXPECT_EQ(LinesOf(ReadScoreFile(), section), ownLines);
        EXPECT_EQ(writer.Finish(kRoundBoundMs), 0u);
        EXPECT_EQ(reader.Finish(kRoundBoundMs), 0u);
    }
}

// Whether another thread (as another process would) can have the turn at once; it gives it
// back at once. WAIT_OBJECT_0 when it could, or when no copy holds a turn at all.
DWORD TryTheTurn() {
    struct Try {
        static DWORD WINAPI Run(void*) {
            HANDLE turn = OpenMutexA(SYNCHRONIZE, FALSE, "Global\\zelscore.ini turn");
            if (turn == nullptr) {
                return WAIT_OBJECT_0;
            }
            const DWORD got = WaitForSingleObject(turn, 0);
            if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED) {
                ReleaseMutex(turn);
            }
            CloseHandle(turn);
            return got;
        }
    };
    const UniqueKernelHandle thread(CreateThread(nullptr, 0, Try::Run, nullptr, 0, nullptr));
    DWORD result = WAIT_FAILED;
    if (WaitForSingleObject(thread.get(), 5000) == WAIT_OBJECT_0) {
        GetExitCodeThread(thread.get(), &result);
    }
    return result;
}

// The module's profile calls, each with what the turn was at it: reads of a key, and writes of a
// key ("WritePrivateProfileStringA N0"), of the whole section, and the call with no section that
// has the profile functions write out the file ("WritePrivateProfileStringA flush").
struct TurnAtCalls {
    decltype(&GetPrivateProfileStringA) read = nullptr;
    decltype(&WritePrivateProfileStringA) write = nullptr;
    decltype(&WritePrivateProfileSectionA) writeSection = nullptr;
    std::vector<DWORD> atReads, atWrites;
    std::vector<std::string> writes;
};
TurnAtCalls turnAtCalls;

DWORD WINAPI ReadSeeingTheTurn(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                               DWORD size, LPCSTR file) {
    turnAtCalls.atReads.push_back(TryTheTurn());
    return turnAtCalls.read(section, key, defaultText, buffer, size, file);
}
BOOL WINAPI WriteSeeingTheTurn(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    turnAtCalls.atWrites.push_back(TryTheTurn());
    turnAtCalls.writes.push_back(std::string("WritePrivateProfileStringA ") +
                                 (section == nullptr ? "flush"
                                  : key == nullptr   ? "(none)"
                                                     : key));
    return turnAtCalls.write(section, key, value, file);
}
BOOL WINAPI WriteSectionSeeingTheTurn(LPCSTR section, LPCSTR lines, LPCSTR file) {
    turnAtCalls.atWrites.push_back(TryTheTurn());
    turnAtCalls.writes.push_back("WritePrivateProfileSectionA");
    return turnAtCalls.writeSection(section, lines, file);
}

// The save's writes of 20 entries one by one, N0, S0, N1, S1, ..., and the flush.
std::vector<std::string> KeyByKeyWrites() {
    std::vector<std::string> writes;
    for (int slot = 0; slot < 20; ++slot) {
        writes.push_back("WritePrivateProfileStringA N" + std::to_string(slot));
        writes.push_back("WritePrivateProfileStringA S" + std::to_string(slot));
    }
    writes.push_back("WritePrivateProfileStringA flush");
    return writes;
}

// Both ways of writing a save: a section of nothing but the save's keys is written at once, one
// with a line of its own a key at a time; either way every write, and the load's 40 reads, are
// made in the turn, and it is given back after each.
TEST_F(TwoGamesTest, TheTurnIsHeldAroundEveryReadAndWriteAndGivenBackAfter) {
    const struct {
        const char* what;
        const char* stored; // the section's text in the file before the life, "" for none
        std::vector<std::string> writes;
    } cases[] = {
        {"a section not there yet, written at once",
         "",
         {"WritePrivateProfileSectionA", "WritePrivateProfileStringA flush"}},
        {"a section of the save's keys, written at once",
         "N0=Old\r\nS0=5\r\n",
         {"WritePrivateProfileSectionA", "WritePrivateProfileStringA flush"}},
        {"a section with a comment, written a key at a time", "; kept by hand\r\n",
         KeyByKeyWrites()},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        WriteFileText(WithoutSection(ReadScoreFile(), section) +
                      (*each.stored == '\0' ? "" : "[" + section + "]\r\n" + each.stored));
        turnAtCalls = TurnAtCalls{};
        ImportPatch reads(module.Handle(), "KERNEL32.dll", "GetPrivateProfileStringA",
                          reinterpret_cast<void*>(ReadSeeingTheTurn));
        ImportPatch writes(module.Handle(), "KERNEL32.dll", "WritePrivateProfileStringA",
                           reinterpret_cast<void*>(WriteSeeingTheTurn));
        ImportPatch sectionWrites(module.Handle(), "KERNEL32.dll", "WritePrivateProfileSectionA",
                                  reinterpret_cast<void*>(WriteSectionSeeingTheTurn));
        ASSERT_TRUE(reads.Applied());
        ASSERT_TRUE(writes.Applied());
        ASSERT_TRUE(sectionWrites.Applied());
        turnAtCalls.read = reinterpret_cast<decltype(turnAtCalls.read)>(reads.Original());
        turnAtCalls.write = reinterpret_cast<decltype(turnAtCalls.write)>(writes.Original());
        turnAtCalls.writeSection =
            reinterpret_cast<decltype(turnAtCalls.writeSection)>(sectionWrites.Original());
        host.settings->count = 20;
        RunObject* object = host.NewObject();
        ASSERT_EQ(Create(object), 0u);
        EXPECT_EQ(TryTheTurn(), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_EQ(turnAtCalls.atReads, std::vector<DWORD>(40, WAIT_TIMEOUT));
        ASSERT_EQ(Destroy(object), 0u);
        EXPECT_EQ(TryTheTurn(), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_EQ(turnAtCalls.writes, each.writes);
        EXPECT_EQ(turnAtCalls.atWrites, std::vector<DWORD>(each.writes.size(), WAIT_TIMEOUT));
        // The save was made: every entry is the defaults' now.
        EXPECT_EQ(ReadStored("N19"), "Empty");
    }
}

// A copy that ended while it held the turn left it abandoned: the next one takes it over and
// gives it back as a turn like any other.
TEST_F(TwoGamesTest, AnAbandonedTurnIsTakenOver) {
    struct Abandon {
        static DWORD WINAPI Run(void* turn) {
            return WaitForSingleObject(static_cast<HANDLE>(turn), 0);
        }
    };
    const UniqueKernelHandle turn(CreateMutexA(nullptr, FALSE, "Global\\zelscore.ini turn"));
    ASSERT_TRUE(turn);
    const UniqueKernelHandle thread(CreateThread(nullptr, 0, Abandon::Run, turn.get(), 0, nullptr));
    ASSERT_EQ(WaitForSingleObject(thread.get(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    ExpectTheStoredTableLoadedAndSaved();
    EXPECT_EQ(TryTheTurn(), static_cast<DWORD>(WAIT_OBJECT_0));
}

// A copy that keeps the turn (stuck, or stopped in the middle of a save): the other game's
// creation and destruction come back within their bounds, the creation shows the defaults, and
// nothing is written without the turn, not a byte of the file.
TEST_F(TwoGamesTest, ATurnKeptElsewhereBoundsTheWaitsAndNothingIsWrittenWithoutIt) {
    struct Hold {
        HANDLE holding;
        HANDLE release;
        static DWORD WINAPI Run(void* given) {
            const Hold* hold = static_cast<const Hold*>(given);
            HANDLE turn = CreateMutexA(nullptr, TRUE, "Global\\zelscore.ini turn");
            SetEvent(hold->holding);
            WaitForSingleObject(hold->release, INFINITE);
            ReleaseMutex(turn);
            CloseHandle(turn);
            return 0;
        }
    };
    WriteStored("N0", "Old");
    WriteStored("S0", "0005");
    const std::string before = ReadScoreFile();
    const UniqueKernelHandle holding(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const UniqueKernelHandle release(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    Hold hold{holding.get(), release.get()};
    const UniqueKernelHandle thread(CreateThread(nullptr, 0, Hold::Run, &hold, 0, nullptr));
    const ScopeExit letGo([&] {
        SetEvent(release.get());
        WaitForSingleObject(thread.get(), 5000);
    });
    ASSERT_EQ(WaitForSingleObject(holding.get(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    ASSERT_EQ(TryTheTurn(), static_cast<DWORD>(WAIT_TIMEOUT));
    host.settings->count = 1;
    RunObject* object = host.NewObject();
    const DWORD start = GetTickCount();
    ASSERT_EQ(Create(object), 0u);
    const DWORD created = GetTickCount();
    RunObjectInfos infos{};
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
    const auto* expressions = static_cast<const entry::Expression*>(infos.expressionRoutines);
    EXPECT_STREQ(reinterpret_cast<const char*>(expressions[1](object, 1)), "Empty");
    static_cast<const entry::Action*>(infos.actionRoutines)[9](object, 400,
                                                               reinterpret_cast<uintptr_t>("New"));
    const DWORD destroying = GetTickCount();
    ASSERT_EQ(Destroy(object), 0u);
    const DWORD destroyed = GetTickCount();
    // Bounds against a hung game (about 2 s and 5 s), with room for a busy machine.
    EXPECT_LT(created - start, 4000u);
    EXPECT_LT(destroyed - destroying, 8000u);
    EXPECT_EQ(ReadScoreFile(), before);
    EXPECT_EQ(TryTheTurn(), static_cast<DWORD>(WAIT_TIMEOUT));
}

// A game whose turn it is may take seconds to save a large file: the next one's creation gives up
// on it and shows the defaults, and its destruction waits for the turn and then saves over what
// the other wrote last, not over its own defaults.
TEST_F(TwoGamesTest, ATurnHeldByAGameThatStillWritesIsWaitedFor) {
    struct Save {
        std::string section;
        HANDLE holding;
        static DWORD WINAPI Run(void* given) {
            const Save* save = static_cast<const Save*>(given);
            HANDLE turn = CreateMutexA(nullptr, TRUE, "Global\\zelscore.ini turn");
            SetEvent(save->holding);
            // Past the 2 s that a creation waits, within the 5 s of a destruction.
            for (int write = 0; write < 30; ++write) {
                const std::string name = "Saving " + std::to_string(write);
                WritePrivateProfileStringA(save->section.c_str(), "N0", name.c_str(),
                                           "zelscore.ini");
                WritePrivateProfileStringA(save->section.c_str(), "S0",
                                           std::to_string(100 + write).c_str(), "zelscore.ini");
                Sleep(100); // the pace of a slow save
            }
            WritePrivateProfileStringA(save->section.c_str(), "N0", "Old", "zelscore.ini");
            WritePrivateProfileStringA(save->section.c_str(), "S0", "0005", "zelscore.ini");
            ReleaseMutex(turn);
            CloseHandle(turn);
            return 0;
        }
    };
    const UniqueKernelHandle holding(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    Save save{section, holding.get()};
    const UniqueKernelHandle thread(CreateThread(nullptr, 0, Save::Run, &save, 0, nullptr));
    ASSERT_EQ(WaitForSingleObject(holding.get(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    host.settings->count = 1;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    RunObjectInfos infos{};
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
    static_cast<const entry::Action*>(infos.actionRoutines)[9](object, 4,
                                                               reinterpret_cast<uintptr_t>("Low"));
    ASSERT_EQ(Destroy(object), 0u);
    EXPECT_EQ(ScoreFileSection(section.c_str()), (std::vector<std::string>{"N0=Old", "S0=5"}));
    WaitForSingleObject(thread.get(), 10000);
}

// A game killed in its save of a file of about 1 MB, on both ways of writing it: at each of its
// steps (just before or after a profile write, of a key, of the whole section or the flush, and
// just before and after the swap of its new file in), at moments stepped over the save's start
// before its first write, and at moments stepped from its first write over the rest of the save,
// the last ones after it. After each the file is the old one
// or the new one, every other section byte for byte as it was, and the next game's load shows
// the killed game's old table or its new one: the old one, with the new file left beside, for
// every kill before the swap.
TEST_F(TwoGamesTest, AGameKilledDuringItsSaveCostsNoOtherSectionAndLeavesOneOfItsTables) {
    constexpr int kTimedKills = 6;
    std::string filler = "[" + section + "_filler]\r\n";
    for (int line = 0; line < 30000; ++line) {
        filler += "K" + std::to_string(line) + "=a line of another game's " + std::to_string(line) +
                  "\r\n";
    }
    // Gone however the case ends: left in the file, its 30,000 lines would slow every profile call
    // of the programs after it.
    const ScopeExit removeFiller([&] {
        RemoveScoreFileSection((section + "_filler").c_str());
        RemoveNewScoreFiles();
    });
    struct StepKill {
        const char* pause;
        bool swapped; // the new table in the file, and no new file beside it
    };
    const struct {
        const char* what;
        const char* comment; // a line of the section's own, or ""
        std::vector<StepKill> steps;
    } cases[] = {
        {"a section of the save's keys, written at once",
         "",
         {{"pause-at 1", false},        // before the write of the whole section
          {"pause-at 2", false},        // after it, at the flush
          {"pause-after 2", false},     // after the flush, at the check of the new file
          {"pause-at swap", false},     // at the swap
          {"pause-after swap", true}}}, // after it, the turn still held
        {"a section with a comment, written a key at a time",
         "; kept by hand",
         {{"pause-at 1", false},  // before N0's write
          {"pause-at 21", false}, // half the keys written
          {"pause-at 41", false}, // after S19's, at the flush
          {"pause-at swap", false},
          {"pause-after swap", true}}},
    };
    RunObjectInfos infos{};
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
    const auto* expressions = static_cast<const entry::Expression*>(infos.expressionRoutines);
    const UniqueKernelHandle midSave(CreateRivalEvent(run, "mid-save"));
    const UniqueKernelHandle goOn(CreateRivalEvent(run, "reader in"));
    const std::string before = ReadScoreFile();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const std::vector<std::string> own = *each.comment == '\0'
                                                 ? std::vector<std::string>{}
                                                 : std::vector<std::string>{each.comment};
        const auto withOwn = [&](int round) {
            std::vector<std::string> lines = own;
            const std::vector<std::string> table = WholeTable("K", 0, round);
            lines.insert(lines.end(), table.begin(), table.end());
            return lines;
        };
        std::string start = before + filler + "[" + section + "]\r\n";
        for (const std::string& line : withOwn(0)) {
            start += line + "\r\n";
        }
        const std::string others = WithoutSection(start, section);
        // A writer of the killed game's table, started from the starting file and told to save;
        // and one whose save is under way up to where it pauses.
        DWORD wentAt = 0;
        const auto savingWriter = [&](const std::string& tag, const std::string& options) {
            RemoveNewScoreFiles();
            WriteFileText(start);
            ResetEvent(midSave.get());
            ResetEvent(goOn.get());
            const UniqueKernelHandle ready(CreateRivalEvent(run, "ready " + tag));
            auto writer = std::make_unique<Rival>(
                run, tag, "writer \"" + run + "\" " + tag + " 0 1 " + section + options);
            EXPECT_TRUE(writer->Started());
            EXPECT_TRUE(writer->Said(ready.get(), kRoundBoundMs));
            wentAt = GetTickCount();
            writer->Go();
            return writer;
        };
        const auto writerPausedAt = [&](const std::string& tag, const std::string& pause) {
            auto writer = savingWriter(tag, " " + pause);
            EXPECT_TRUE(writer->Said(midSave.get(), kRoundBoundMs)) << pause;
            return writer;
        };
        // A whole save first, to its first write and from there on, to step the timed kills over.
        const std::unique_ptr<Rival> timed = writerPausedAt("T", "pause-at 1");
        const DWORD toFirstWriteMs = GetTickCount() - wentAt;
        const DWORD go = GetTickCount();
        SetEvent(goOn.get());
        ASSERT_TRUE(timed->Done(kRoundBoundMs));
        const DWORD saveMs = GetTickCount() - go;
        ASSERT_EQ(timed->Finish(kRoundBoundMs), 0u);
        ASSERT_EQ(SectionLines(section), WholeTable("T", 0, 1));

        // What a kill left, and the next game's load of it; whether it left the new table.
        const auto checkLeft = [&] {
            const std::vector<std::string> left = LinesOf(ReadScoreFile(), section);
            EXPECT_EQ(WithoutSection(ReadScoreFile(), section), others);
            EXPECT_TRUE(left == withOwn(0) || left == withOwn(1)) << Shown(left);
            host.settings->count = 20;
            RunObject* object = host.NewObject();
            EXPECT_EQ(Create(object), 0u);
            const bool saved = left == withOwn(1);
            for (uint32_t position = 1; position <= 20; ++position) {
                const std::string name =
                    reinterpret_cast<const char*>(expressions[1](object, position));
                EXPECT_EQ(name, RivalName("K", saved ? 1 : 0, static_cast<int>(position) - 1))
                    << position;
            }
            EXPECT_EQ(Destroy(object), 0u);
            EXPECT_EQ(WithoutSection(ReadScoreFile(), section), others);
            return saved;
        };
        for (const StepKill& step : each.steps) {
            SCOPED_TRACE(std::string("killed at ") + step.pause);
            const std::unique_ptr<Rival> killed = writerPausedAt("K", step.pause);
            ASSERT_TRUE(killed->Kill());
            EXPECT_EQ(FileThere("zelscore.~00"), !step.swapped);
            EXPECT_EQ(checkLeft(), step.swapped);
        }
        // Before the first write: the save reads the file and makes its new file.
        for (int kill = 1; kill <= 2; ++kill) {
            const DWORD killAt = toFirstWriteMs * static_cast<DWORD>(kill) / 3;
            SCOPED_TRACE("killed " + std::to_string(killAt) + " ms into the save");
            const std::unique_ptr<Rival> killed = savingWriter("K", "");
            killed->Ended(killAt);
            ASSERT_TRUE(killed->Kill());
            checkLeft();
        }
        int midSaves = 0, newTables = 0;
        for (int kill = 0; kill < kTimedKills; ++kill) {
            const DWORD killAt = saveMs * static_cast<DWORD>(kill) / (kTimedKills - 2);
            SCOPED_TRACE("killed " + std::to_string(killAt) + " ms after the first write began");
            const std::unique_ptr<Rival> killed = writerPausedAt("K", "pause-at 1");
            SetEvent(goOn.get());
            killed->Ended(killAt);
            ASSERT_TRUE(killed->Kill());
            // The new file the killed save was making, left beside the score file and never read.
            midSaves += FileThere("zelscore.~00") ? 1 : 0;
            newTables += checkLeft() ? 1 : 0;
        }
        std::printf(
            "%s: 2 kills in the %lu ms of a save before its first write; %d over the %lu ms "
            "from there: %d killed the save before its swap, %d after it\n",
            each.what, static_cast<unsigned long>(toFirstWriteMs), kTimedKills,
            static_cast<unsigned long>(saveMs), midSaves, newTables);
        // Kills that all missed the save would show nothing.
        EXPECT_GE(midSaves, 1);
    }
}

// Another program opens the file unshared for 0.8 ms in every 5 ms (a backup, a scan): every load
// shows the stored table, and every save is written whole or, when it gives up, leaves the file
// as it was.
TEST_F(TwoGamesTest, ABriefForeignHoldCostsNoLoadItsTableAndNoSaveItsWholeness) {
    constexpr int kLives = 40;
    for (const std::string& line : WholeTable("H", 0, 0)) {
        const size_t equals = line.find('=');
        WritePrivateProfileStringA(section.c_str(), line.substr(0, equals).c_str(),
                                   line.substr(equals + 1).c_str(), "zelscore.ini");
    }
    const UniqueKernelHandle stop(CreateRivalEvent(run, "stop"));
    const Rival locker(run, "L", "locker \"" + run + "\" 800 5000");
    ASSERT_TRUE(locker.Started());
    RunObjectInfos infos{};
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
    const auto* expressions = static_cast<const entry::Expression*>(infos.expressionRoutines);
    const auto* actions = static_cast<const entry::Action*>(infos.actionRoutines);
    host.settings->count = 20;
    int stored = 0, whole = 0, keptAsBefore = 0;
    for (int life = 1; life <= kLives; ++life) {
        RunObject* object = host.NewObject();
        ASSERT_EQ(Create(object), 0u);
        for (uint32_t position = 1; position <= 20; ++position) {
            const std::string name =
                reinterpret_cast<const char*>(expressions[1](object, position));
            EXPECT_EQ(name, RivalName("H", stored, static_cast<int>(position) - 1))
                << "life " << life << ", position " << position;
        }
        for (int slot = 0; slot < 20; ++slot) {
            const std::string name = RivalName("H", life, slot);
            actions[4](object, static_cast<uint32_t>(slot + 1),
                       static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name.c_str())));
            actions[5](object, static_cast<uint32_t>(slot + 1), RivalScore(0, life, slot));
        }
        const std::string before = ReadBesideHold();
        ASSERT_EQ(Destroy(object), 0u);
        const std::string after = ReadBesideHold();
        if (LinesOf(after, section) == WholeTable("H", 0, life)) {
            stored = life;
            ++whole;
        } else {
            EXPECT_EQ(after, before) << "life " << life;
            ++keptAsBefore;
        }
    }
    SetEvent(stop.get());
    EXPECT_EQ(locker.Finish(kRoundBoundMs), 0u);
    std::printf("%d saves beside the hold: %d whole, %d gave up and left the file as it was\n",
                kLives, whole, keptAsBefore);
    EXPECT_GT(whole, kLives / 2);
}

} // namespace
