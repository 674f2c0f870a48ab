// Faults of the score file and of the stored settings record, through the real module: whatever
// the file or the game file holds, the module keeps running, nothing stored is lost and the next
// save that can be made writes the table.
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hiscore/core/number_text.h"
#include "checks/tests/support/import_patch.h"
#include "checks/tests/support/module_fixture.h"
#include "hiscore/win32/owned.h"

namespace {

// The module's own profile reads, with a step of the test's run just before a given one.
struct ProfileReadHook {
    decltype(&GetPrivateProfileStringA) original = nullptr;
    int reads = 0;
    int stepAt = 0;
    std::function<void()> step;
    int secondStepAt = 0;
    std::function<void()> secondStep;
    std::function<void(int)> eachRead; // given the read's number, 1 for the first
};
ProfileReadHook readHook;

DWORD WINAPI HookedProfileRead(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                               DWORD size, LPCSTR file) {
    if (++readHook.reads == readHook.stepAt && readHook.step) {
        readHook.step();
    }
    if (readHook.reads == readHook.secondStepAt && readHook.secondStep) {
        readHook.secondStep();
    }
    if (readHook.eachRead) {
        readHook.eachRead(readHook.reads);
    }
    return readHook.original(section, key, defaultText, buffer, size, file);
}

// The module's profile reads through the hook, its steps cleared.
std::unique_ptr<ImportPatch> HookTheReads(HMODULE module) {
    readHook = ProfileReadHook{};
    auto patch = std::make_unique<ImportPatch>(module, "KERNEL32.dll", "GetPrivateProfileStringA",
                                               reinterpret_cast<void*>(HookedProfileRead));
    readHook.original = reinterpret_cast<decltype(readHook.original)>(patch->Original());
    return patch;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same bytes in every run, and none that would make the file read as UTF-16.
std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 23);
    }
    bytes[0] = 'x';
    return bytes;
}

// The score rule worked out on its own: digits modulo 2^32.
std::string ScoreOfDigits(const std::string& digits) {
    uint64_t value = 0;
    for (char c : digits) {
        value = (value * 10 + static_cast<uint64_t>(c - '0')) % 0x100000000u;
    }
    return std::to_string(value);
}

// What the profile functions give for a file they cannot reach: the default, every time.
DWORD WINAPI DefaultRead(LPCSTR, LPCSTR, LPCSTR defaultText, LPSTR buffer, DWORD size, LPCSTR) {
    lstrcpynA(buffer, defaultText, static_cast<int>(size));
    return static_cast<DWORD>(lstrlenA(buffer));
}

DWORD attributesError = 0;
BOOL WINAPI FailedAttributes(LPCSTR, GET_FILEEX_INFO_LEVELS, LPVOID) {
    SetLastError(attributesError);
    return FALSE;
}

class ScoreFileFaultTest : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        path = ScoreFilePath();
        hadFile = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        original = ReadFileBytes(path);
    }
    void TearDown() override {
        Unlock();
        RemoveDirectoryA(path.c_str());
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (hadFile) {
            WriteFileBytes(path, original);
        } else {
            DeleteFileA(path.c_str());
        }
    }

    // Two live objects whose table came from the provider, so that what is in memory differs
    // from what the file holds; the provider then goes, and saves go to the file.
    void CreateTwoFromTheProvider(RunObject*& first, RunObject*& second) {
        host.UseProvider(true);
        ProviderStore()["hisc/N0"] = "Ann";
        ProviderStore()["hisc/S0"] = "5000";
        ProviderStore()["hisc/N1"] = "Bob";
        ProviderStore()["hisc/S1"] = "4000";
        host.settings->count = 2;
        first = host.NewObject();
        second = host.NewObject();
        ASSERT_EQ(Create(first), 0u);
        ASSERT_EQ(Create(second), 0u);
        host.UseProvider(false);
    }
    void ExpectTheProvidersTableSaved() {
        const std::vector<std::string> expected = {"N0=Ann", "S0=5000", "N1=Bob", "S1=4000"};
        EXPECT_EQ(ScoreFileSection(section.c_str()), expected);
    }
    void WriteOldSection() {
        WriteStored("N0", "Old");
        WriteStored("S0", "  0012abc");
    }

    // A player's read-only file. Wine run as root writes to it all the same, so a handle that
    // lets others read but not write makes it refuse writers as Windows does.
    void MakeReadOnly() {
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        lock = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        ASSERT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
                  INVALID_HANDLE_VALUE);
    }
    void MakeWritable() {
        Unlock();
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    }

    void Lock() {
        lock = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    }
    // The file stays open to all; its every byte is locked against other handles.
    void LockBytes() {
        lock = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        OVERLAPPED whole{};
        ASSERT_TRUE(LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                               MAXDWORD, MAXDWORD, &whole));
    }
    void Unlock() {
        if (lock != INVALID_HANDLE_VALUE) {
            CloseHandle(lock);
            lock = INVALID_HANDLE_VALUE;
        }
    }

    std::string path;
    bool hadFile = false;
    std::string original;
    HANDLE lock = INVALID_HANDLE_VALUE;
};

TEST_F(ScoreFileFaultTest, ReadOnlyFileIsReadAndKeptUntilItCanBeWritten) {
    WriteOldSection();
    host.settings->count = 1;
    RunObject* first = host.NewObject();
    RunObject* second = host.NewObject();
    MakeReadOnly();
    ASSERT_EQ(Create(first), 0u);
    ASSERT_EQ(Create(second), 0u);
    const std::string before = ReadScoreFile();
    EXPECT_EQ(Destroy(first), 0u);
    EXPECT_EQ(ReadScoreFile(), before);

    MakeWritable();
    EXPECT_EQ(Destroy(second), 0u);
    const std::vector<std::string> expected = {"N0=Old", "S0=12"};
    EXPECT_EQ(ScoreFileSection(section.c_str()), expected);
}

TEST_F(ScoreFileFaultTest, ReadOnlyFileLosesNothingOfTheTableInMemory) {
    WriteOldSection();
    RunObject* first;
    RunObject* second;
    CreateTwoFromTheProvider(first, second);
    MakeReadOnly();
    const std::string before = ReadScoreFile();
    EXPECT_EQ(Destroy(first), 0u);
    EXPECT_EQ(ReadScoreFile(), before);
    MakeWritable();
    EXPECT_EQ(Destroy(second), 0u);
    ExpectTheProvidersTableSaved();
}

TEST_F(ScoreFileFaultTest, LockedFileIsLeftAloneAndWrittenOnceFree) {
    WriteOldSection();
    RunObject* first;
    RunObject* second;
    CreateTwoFromTheProvider(first, second);
    const std::string before = ReadScoreFile();
    Lock();
    EXPECT_EQ(Destroy(first), 0u);
    Unlock();
    EXPECT_EQ(ReadScoreFile(), before);
    EXPECT_EQ(Destroy(second), 0u);
    ExpectTheProvidersTableSaved();
}

TEST_F(ScoreFileFaultTest, GarbageOfAMegabyteAroundTheSection) {
    WriteFileBytes(path, Garbage(1 << 20) + "\r\n[" + section +
                             "]\r\nN0=Ann\r\nS0=5000\r\n[After]\r\n" + Garbage(4096));
    host.settings->count = 2;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    EXPECT_EQ(Destroy(object), 0u);
    const std::vector<std::string> expected = {"N0=Ann", "S0=5000", "N1=Empty", "S1=0"};
    EXPECT_EQ(ScoreFileSection(section.c_str()), expected);
}

TEST_F(ScoreFileFaultTest, GarbageAloneTakesTheSaveAndGivesItBack) {
    WriteFileBytes(path, Garbage(1 << 20));
    RunObject* first;
    RunObject* second;
    CreateTwoFromTheProvider(first, second);
    EXPECT_EQ(Destroy(first), 0u);
    ExpectTheProvidersTableSaved();
    host.settings->count = 2;
    host.settings->defaultScores[1] = 7;
    RunObject* third = host.NewObject();
    ASSERT_EQ(Create(third), 0u); // reads what the save wrote, not the defaults
    WriteStored("N0", nullptr);
    WriteStored("S1", nullptr);
    EXPECT_EQ(Destroy(third), 0u);
    EXPECT_EQ(ReadStored("N0"), "Ann");
    EXPECT_EQ(ReadStored("S1"), "4000");
    EXPECT_EQ(Destroy(second), 0u);
}

TEST_F(ScoreFileFaultTest, LinesOfTenThousandCharacters) {
    const std::string longName(10000, 'a');
    const std::string longScore(10000, '7');
    WriteFileBytes(path, "[" + std::string(10000, 's') + "]\r\n" + std::string(10000, 'k') + "=" +
                             std::string(10000, 'v') + "\r\n[" + section + "]\r\nN0=" + longName +
                             "\r\nS0=" + longScore + "\r\n" + std::string(10000, 'g') +
                             "\r\nN1=Bee\r\nS1=" + std::string(9990, ' ') + "42\r\n");
    host.settings->count = 2;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    EXPECT_EQ(Destroy(object), 0u);
    EXPECT_EQ(ReadStored("N0"), std::string(40, 'a'));
    EXPECT_EQ(ReadStored("S0"), ScoreOfDigits(std::string(32, '7')));
    EXPECT_EQ(ReadStored("N1"), "Bee");
    // White space around a value is the profile functions' to drop; the rest counts as it is.
    EXPECT_EQ(ReadStored("S1"), "42");
}

TEST_F(ScoreFileFaultTest, NamesAndScoresEditedByHand) {
    const struct {
        const char* name;
        const char* score;
        const char* savedName;
        const char* savedScore;
    } cases[] = {
        {"", "", "", "0"},
        {"a=b=c", "-5", "a=b=c", "4294967291"},
        {"\xe9\xff\x80 high", "abc", "\xe9\xff\x80 high", "0"},
        {"[Other]", "99999999999999999999", "[Other]", "1661992959"},
        {"tab\there", "0x10", "tab here", "0"},
        {";not a comment", "+7", ";not a comment", "7"},
        {"Zed", "4294967296", "Zed", "0"},
        {"Ann", "12 34", "Ann", "12"},
    };
    const int count = static_cast<int>(std::size(cases));
    std::string text = "[" + section + "]\r\n";
    for (int slot = 0; slot < count; ++slot) {
        text += "N" + std::to_string(slot) + "=" + cases[slot].name + "\r\n";
        text += "S" + std::to_string(slot) + "=" + cases[slot].score + "\r\n";
    }
    text += "n8=lower\r\nN8=second\r\n"; // keys are found whatever their case, the first one
    WriteFileBytes(path, text);
    host.settings->count = static_cast<int16_t>(count + 1);
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    EXPECT_EQ(Destroy(object), 0u);
    for (int slot = 0; slot < count; ++slot) {
        const std::string n = "N" + std::to_string(slot), s = "S" + std::to_string(slot);
        EXPECT_EQ(ReadStored(n.c_str()), cases[slot].savedName) << slot;
        EXPECT_EQ(ReadStored(s.c_str()), cases[slot].savedScore) << slot;
    }
    EXPECT_EQ(ReadStored("N8"), "lower");
    EXPECT_EQ(ReadStored("S8"), "0");
}

TEST_F(ScoreFileFaultTest, FileRemovedWhileTheObjectLivesIsMadeAgain) {
    WriteOldSection();
    host.settings->count = 1;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_EQ(Destroy(object), 0u);
    const std::vector<std::string> expected = {"N0=Old", "S0=12"};
    EXPECT_EQ(ScoreFileSection(section.c_str()), expected);
}

// A folder in the file's place can be neither read nor written.
TEST_F(ScoreFileFaultTest, FolderInTheFilesPlace) {
    RunObject* first;
    RunObject* second;
    CreateTwoFromTheProvider(first, second);
    DeleteFileA(path.c_str());
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    host.settings->count = 1;
    host.settings->defaultScores[0] = 3;
    RunObject* third = host.NewObject();
    ASSERT_EQ(Create(third), 0u);
    EXPECT_EQ(Destroy(third), 0u);
    EXPECT_EQ(Destroy(first), 0u);
    ASSERT_TRUE(RemoveDirectoryA(path.c_str()));
    EXPECT_EQ(Destroy(second), 0u);
    // The failed creation took the defaults, as for a missing file, and the table in memory is
    // what the next save writes.
    const std::vector<std::string> expected = {"N0=Empty", "S0=3", "N1=Empty", "S1=0"};
    EXPECT_EQ(ScoreFileSection(section.c_str()), expected);
}

// A file locked while the table is read gives every default. They are never saved over the
// stored table: the save reads the stored table again once it can, and puts into it the scores
// inserted meanwhile by the table's own rule; while the file stays locked it saves nothing.
TEST_F(ScoreFileFaultTest, LockedFileAtCreationCostsNoStoredScoresAndKeepsTheNewOnes) {
    WriteOldSection();
    WriteStored("N1", "Bob");
    WriteStored("S1", "300");
    const std::string before = ReadScoreFile();
    host.settings->count = 3;
    RunObject* first = host.NewObject();
    RunObject* second = host.NewObject();
    RunObjectInfos infos{};
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
    const entry::Action insert = static_cast<const entry::Action*>(infos.actionRoutines)[9];
    Lock();
    ASSERT_EQ(Create(first), 0u);
    ASSERT_EQ(Create(second), 0u);
    // Both beat the defaults read in doubt; beside the stored table only the first stands.
    insert(first, 400, reinterpret_cast<uintptr_t>("New"));
    insert(second, 5, reinterpret_cast<uintptr_t>("Tiny"));
    EXPECT_EQ(Destroy(first), 0u);
    Unlock();
    EXPECT_EQ(ReadScoreFile(), before);

    EXPECT_EQ(Destroy(second), 0u);
    const std::vector<std::string> merged = {"N0=New", "S0=400", "N1=Bob",
                                             "S1=300", "N2=Old", "S2=12"};
    EXPECT_EQ(ScoreFileSection(section.c_str()), merged);

    // The next object reads the file again and saves as ever.
    RunObject* next = host.NewObject();
    ASSERT_EQ(Create(next), 0u);
    EXPECT_EQ(Destroy(next), 0u);
    EXPECT_EQ(ScoreFileSection(section.c_str()), merged);
}

// The changes of a life whose load stayed in doubt are made again in the stored table when the
// save can read it, each by the rules it came with: an insert through a table of 20 stands though
// a table of 3 is destroyed first, and names and scores set by position are set again in order.
TEST_F(ScoreFileFaultTest, ALoadInDoubtKeepsTheLifesChangesByTheirOwnCounts) {
    WriteStored("N0", "Ann");
    WriteStored("S0", "500");
    WriteStored("N1", "Bob");
    WriteStored("S1", "300");
    WriteStored("N2", "Cid");
    WriteStored("S2", "100");
    RunObjectInfos infos{};
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
    const auto* actions = static_cast<const entry::Action*>(infos.actionRoutines);
    host.settings->count = 20;
    RunObject* big = host.NewObject();
    host.settings->count = 3;
    RunObject* small = host.NewObject();
    Lock();
    host.settings->count = 20;
    ASSERT_EQ(Create(big), 0u);
    host.settings->count = 3;
    ASSERT_EQ(Create(small), 0u);
    actions[9](big, 50, reinterpret_cast<uintptr_t>("Deep"));
    actions[4](small, 2, reinterpret_cast<uintptr_t>("Renamed"));
    actions[5](small, 3, 150);
    Unlock();
    EXPECT_EQ(Destroy(small), 0u);
    const std::vector<std::string> three = {"N0=Ann", "S0=500", "N1=Renamed",
                                            "S1=300", "N2=Cid", "S2=150"};
    EXPECT_EQ(ScoreFileSection(section.c_str()), three);
    EXPECT_EQ(Destroy(big), 0u);
    EXPECT_EQ(ReadStored("N1"), "Renamed");
    EXPECT_EQ(ReadStored("S2"), "150");
    EXPECT_EQ(ReadStored("N3"), "Deep");
    EXPECT_EQ(ReadStored("S3"), "50");
    EXPECT_EQ(ReadStored("N4"), "Empty");
}

// Every try of a load finds the file free for its first 20 reads and held from its 21st on: the
// load stays in doubt, and the object shows its own defaults whole, not the stored entries of the
// first half beside the defaults of the second. After it, every change of the life is kept for the
// save, which makes them again in the stored table: 40 sets of the 20 entries (made twice over), or
// an insert that beats the stored table but not the defaults shown.
TEST_F(ScoreFileFaultTest, ALoadInDoubtShowsTheDefaultsAndKeepsEveryChangeOfTheLife) {
    RunObjectInfos infos{};
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
    const auto* actions = static_cast<const entry::Action*>(infos.actionRoutines);
    const auto* expressions = static_cast<const entry::Expression*>(infos.expressionRoutines);
    host.settings->count = 20;
    for (int slot = 0; slot < 20; ++slot) {
        host.settings->defaultScores[slot] = 1000;
    }
    for (const bool sets : {true, false}) {
        SCOPED_TRACE(sets ? "40 sets" : "an insert that beats only the stored table");
        for (int slot = 0; slot < 20; ++slot) {
            const std::string n = "N" + std::to_string(slot), s = "S" + std::to_string(slot);
            WriteStored(n.c_str(), ("Stored " + std::to_string(slot)).c_str());
            WriteStored(s.c_str(), std::to_string(200 - 10 * slot).c_str());
        }
        RunObject* object = host.NewObject();
        {
            const std::unique_ptr<ImportPatch> patch = HookTheReads(module.Handle());
            ASSERT_TRUE(patch->Applied());
            readHook.eachRead = [&](int read) {
                if ((read - 1) % 40 == 0) {
                    Unlock();
                } else if ((read - 1) % 40 == 20) {
                    Lock();
                }
            };
            ASSERT_EQ(Create(object), 0u);
            Unlock();
            readHook = ProfileReadHook{};
        }
        for (uint32_t position = 1; position <= 20; ++position) {
            EXPECT_STREQ(reinterpret_cast<const char*>(expressions[1](object, position)), "Empty")
                << position;
            EXPECT_EQ(expressions[0](object, position), 1000u) << position;
        }
        if (sets) {
            for (int round = 0; round < 2; ++round) {
                for (uint32_t position = 1; position <= 20; ++position) {
                    const std::string name =
                        "Set " + std::to_string(round) + " " + std::to_string(position);
                    actions[4](object, position,
                               static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name.c_str())));
                    actions[5](object, position, 3000 - position);
                }
            }
        } else {
            actions[9](object, 500, reinterpret_cast<uintptr_t>("Beats the stored"));
            EXPECT_STREQ(reinterpret_cast<const char*>(expressions[1](object, 1)), "Empty");
        }
        EXPECT_EQ(Destroy(object), 0u);
        for (int slot = 0; slot < 20; ++slot) {
            const std::string n = "N" + std::to_string(slot), s = "S" + std::to_string(slot);
            if (sets) {
                EXPECT_EQ(ReadStored(n.c_str()), "Set 1 " + std::to_string(slot + 1)) << slot;
                EXPECT_EQ(ReadStored(s.c_str()), std::to_string(2999 - slot)) << slot;
            } else if (slot == 0) {
                EXPECT_EQ(ReadStored(n.c_str()), "Beats the stored");
                EXPECT_EQ(ReadStored(s.c_str()), "500");
            } else {
                EXPECT_EQ(ReadStored(n.c_str()), "Stored " + std::to_string(slot - 1)) << slot;
                EXPECT_EQ(ReadStored(s.c_str()), std::to_string(210 - 10 * slot)) << slot;
            }
        }
        RemoveScoreFileSection(section.c_str());
    }
}

// A reset after a load in doubt makes the table the life's own: its save writes the defaults and
// what came after, as any reset does.
TEST_F(ScoreFileFaultTest, AResetAfterALoadInDoubtIsSavedAsAnyReset) {
    WriteStored("N0", "Ann");
    WriteStored("S0", "500");
    RunObjectInfos infos{};
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
    const auto* actions = static_cast<const entry::Action*>(infos.actionRoutines);
    host.settings->count = 2;
    host.settings->defaultScores[1] = 9;
    RunObject* object = host.NewObject();
    Lock();
    ASSERT_EQ(Create(object), 0u);
    actions[3](object, 0, 0); // "Reset"
    actions[9](object, 20, reinterpret_cast<uintptr_t>("After"));
    Unlock();
    EXPECT_EQ(Destroy(object), 0u);
    const std::vector<std::string> saved = {"N0=After", "S0=20", "N1=Empty", "S1=9"};
    EXPECT_EQ(ScoreFileSection(section.c_str()), saved);
}

// The score file's folder out of reach (a share that is down, a folder refused) is not "no
// file": the defaults then read are not saved over what the file may hold. Only "not found"
// means that nothing is stored.
TEST_F(ScoreFileFaultTest, FileOutOfReachIsNotTakenForNoFile) {
    const struct {
        DWORD error;
        std::vector<std::string> saved;
    } cases[] = {
        {ERROR_BAD_NETPATH, {"N0=Old", "S0=0012abc"}},
        {ERROR_ACCESS_DENIED, {"N0=Old", "S0=0012abc"}},
        {ERROR_NOT_READY, {"N0=Old", "S0=0012abc"}},
        {ERROR_FILE_NOT_FOUND, {"N0=Empty", "S0=0"}},
        {ERROR_PATH_NOT_FOUND, {"N0=Empty", "S0=0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        WriteOldSection();
        host.settings->count = 1;
        RunObject* object = host.NewObject();
        {
            attributesError = c.error;
            ImportPatch attributes(module.Handle(), "KERNEL32.dll", "GetFileAttributesExA",
                                   reinterpret_cast<void*>(FailedAttributes));
            ImportPatch reads(module.Handle(), "KERNEL32.dll", "GetPrivateProfileStringA",
                              reinterpret_cast<void*>(DefaultRead));
            ASSERT_TRUE(attributes.Applied());
            ASSERT_TRUE(reads.Applied());
            ASSERT_EQ(Create(object), 0u);
            EXPECT_EQ(Destroy(object), 0u);
        }
        EXPECT_EQ(ScoreFileSection(section.c_str()), c.saved);
        RemoveScoreFileSection(section.c_str());
    }
}

// A lock taken or let go while the 40 reads run. The reads made under a lock that refuses them
// give defaults; the checks before and after the reads, or the refused reads themselves, see the
// lock, and the reads are made again: those defaults are never saved over the stored entries.
TEST_F(ScoreFileFaultTest, LockComingOrGoingDuringTheReadsCostsNoStoredScores) {
    enum class Kind { WholeFile, ByteRange };
    const struct {
        const char* what;
        Kind kind;
        bool heldAtStart; // taken before the creation, let go just before the 20th read
    } cases[] = {
        {"file held at the start, let go during the reads", Kind::WholeFile, true},
        {"file held from the first read on", Kind::WholeFile, false},
        {"bytes locked at the start, let go during the reads", Kind::ByteRange, true},
        {"bytes locked from the first read on", Kind::ByteRange, false},
    };
    for (const auto& timing : cases) {
        SCOPED_TRACE(timing.what);
        WriteOldSection();
        host.settings->count = 1;
        RunObject* object = host.NewObject();
        const auto takeLock = [&] { timing.kind == Kind::WholeFile ? Lock() : LockBytes(); };
        const std::unique_ptr<ImportPatch> patch = HookTheReads(module.Handle());
        ASSERT_TRUE(patch->Applied());
        if (timing.heldAtStart) {
            takeLock();
            readHook.stepAt = 20;
            readHook.step = [&] { Unlock(); };
        } else {
            readHook.stepAt = 1;
            readHook.step = takeLock;
        }
        ASSERT_EQ(Create(object), 0u);
        Unlock();
        // The 40 reads at least; refused ones and loads in doubt are made again.
        EXPECT_GE(readHook.reads, 40);
        EXPECT_EQ(Destroy(object), 0u);
        if (timing.kind == Kind::WholeFile) {
            // Read whole at last, at the creation or at the save, and saved as read.
            const std::vector<std::string> saved = {"N0=Old", "S0=12"};
            EXPECT_EQ(ScoreFileSection(section.c_str()), saved);
        } else {
            // Where a byte-range lock does not refuse reads (Wine's does not), the reads give the
            // stored entries and the save writes them back as they read; where it does, nothing
            // is saved. Either way the stored entry stays.
            EXPECT_EQ(ReadStored("N0"), "Old");
            EXPECT_EQ(TextToNumber(ReadStored("S0").c_str()), 12u);
        }
        RemoveScoreFileSection(section.c_str());
    }
}

// Another program, which takes no turn, rewrites the file while the 40 reads run, to the same
// length and at once after an earlier write, within one tick of the file system's clock: the load
// is made again and shows the new entries throughout, not the old ones before the change and the
// new ones after it.
TEST_F(ScoreFileFaultTest, AWriterThatChangesTheFileDuringTheReadsIsSeen) {
    WriteStored("N0", "Old");
    WriteStored("N19", "Old19");
    host.settings->count = 20;
    RunObject* object = host.NewObject();
    const std::unique_ptr<ImportPatch> patch = HookTheReads(module.Handle());
    ASSERT_TRUE(patch->Applied());
    readHook.stepAt = 20;
    readHook.step = [&] {
        WriteStored("N0", "New");
        WriteStored("N19", "New19");
    };
    ASSERT_EQ(Create(object), 0u);
    EXPECT_EQ(readHook.reads, 80);
    RunObjectInfos infos{};
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
    const entry::Expression name =
        static_cast<const entry::Expression*>(infos.expressionRoutines)[1];
    EXPECT_STREQ(reinterpret_cast<const char*>(name(object, 1)), "New");
    EXPECT_STREQ(reinterpret_cast<const char*>(name(object, 20)), "New19");
    EXPECT_EQ(Destroy(object), 0u);
}

// Another program's brief hold on the file, taken after the check before the reads and let go
// before the check after them, is seen by neither: the read that it refused is made again.
TEST_F(ScoreFileFaultTest, BriefHoldDuringTheReadsIsWaitedOut) {
    WriteStored("N10", "Held");
    WriteStored("S10", "1010");
    host.settings->count = 20;
    RunObject* object = host.NewObject();
    const std::unique_ptr<ImportPatch> patch = HookTheReads(module.Handle());
    ASSERT_TRUE(patch->Applied());
    readHook.stepAt = 21; // the read of N10
    readHook.step = [&] { Lock(); };
    readHook.secondStepAt = 22;
    readHook.secondStep = [&] { Unlock(); };
    ASSERT_EQ(Create(object), 0u);
    EXPECT_EQ(readHook.reads, 41);
    RunObjectInfos infos{};
    module.Get<entry::GetRunObjectInfos>()(0, &infos);
    const entry::Expression name =
        static_cast<const entry::Expression*>(infos.expressionRoutines)[1];
    EXPECT_STREQ(reinterpret_cast<const char*>(name(object, 11)), "Held");
    EXPECT_EQ(Destroy(object), 0u);
    EXPECT_EQ(ReadStored("N10"), "Held");
    EXPECT_EQ(ReadStored("S10"), "1010");
}

// The module's profile writes and file calls as a failing disk or another program may answer them.
// A write is either profile write: of one key, of a whole section, or the call that has the
// profile functions let a file go.
struct SaveFaults {
    decltype(&WritePrivateProfileStringA) write = nullptr;
    decltype(&WritePrivateProfileSectionA) writeSection = nullptr;
    decltype(&MoveFileExA) move = nullptr;
    decltype(&CreateFileA) create = nullptr;
    int writes = 0;
    int sectionWrites = 0;
    int refuseFrom = 0;  // the first write refused, 0 for none
    int refuseUntil = 0; // the last one refused, 0 for every one after the first
    // The write is made, the file it went to is then cut to half its length, and the write
    // answers success: what the platform's profile writer does when the disk fills.
    int cutAt = 0;
    bool refuseReplacingTheFile = false;
    bool refuseNewFiles = false;
    // Another program's write to the score file, made while the save writes its new file.
    int foreignWriteAt = 0;
    int foreignWritesLeft = 0;
};
SaveFaults saveFaults;

// Another program's write just before the module's write of that number, where it is the first
// of the section's; and whether the write is refused.
bool RefusedWrite(int write, bool firstOfTheSection) {
    if (saveFaults.foreignWriteAt != 0 && write >= saveFaults.foreignWriteAt &&
        saveFaults.foreignWritesLeft > 0 && firstOfTheSection) {
        --saveFaults.foreignWritesLeft;
        const std::string text = "written by another program " + std::to_string(write);
        saveFaults.write("T_Beside", "N1", text.c_str(), ScoreFilePath().c_str());
    }
    const bool refused = saveFaults.refuseFrom != 0 && write >= saveFaults.refuseFrom &&
                         (saveFaults.refuseUntil == 0 || write <= saveFaults.refuseUntil);
    if (refused) {
        SetLastError(ERROR_SHARING_VIOLATION);
    }
    return refused;
}

void CutIfDue(int write, LPCSTR file) {
    if (write == saveFaults.cutAt && file != nullptr) {
        const std::string bytes = ReadFileBytes(file);
        WriteFileBytes(file, bytes.substr(0, bytes.size() / 2));
    }
}

BOOL WINAPI FaultyWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    const int write = ++saveFaults.writes;
    if (RefusedWrite(write, key != nullptr && std::string(key) == "N0")) {
        return FALSE;
    }
    const BOOL written = saveFaults.write(section, key, value, file);
    CutIfDue(write, file);
    return written;
}
BOOL WINAPI FaultySectionWrite(LPCSTR section, LPCSTR lines, LPCSTR file) {
    const int write = ++saveFaults.writes;
    ++saveFaults.sectionWrites;
    if (RefusedWrite(write, true)) {
        return FALSE;
    }
    const BOOL written = saveFaults.writeSection(section, lines, file);
    CutIfDue(write, file);
    return written;
}
BOOL WINAPI FaultyMove(LPCSTR from, LPCSTR to, DWORD flags) {
    if (saveFaults.refuseReplacingTheFile && std::string(to).ends_with("\\zelscore.ini")) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    return saveFaults.move(from, to, flags);
}
HANDLE WINAPI FaultyCreate(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                           DWORD disposition, DWORD flags, HANDLE model) {
    if (saveFaults.refuseNewFiles && disposition == CREATE_NEW) {
        SetLastError(ERROR_DISK_FULL);
        return INVALID_HANDLE_VALUE;
    }
    return saveFaults.create(path, access, share, security, disposition, flags, model);
}
BOOL WINAPI NoRoom(LPCSTR, PULARGE_INTEGER available, PULARGE_INTEGER total, PULARGE_INTEGER free) {
    for (PULARGE_INTEGER figure : {available, total, free}) {
        if (figure != nullptr) {
            figure->QuadPart = 4096;
        }
    }
    return TRUE;
}

std::string PathBesideTheFile(const char* name) {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}

// The files and folders beside the score file whose names a save makes its new file under.
std::vector<std::string> NewFilesBesideTheFile() {
    std::vector<std::string> found;
    WIN32_FIND_DATAA data{};
    const HANDLE search = FindFirstFileA(PathBesideTheFile("zelscore.~*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            found.push_back(data.cFileName);
        } while (FindNextFileA(search, &data) != 0);
        FindClose(search);
    }
    return found;
}

void RemoveNewFilesBesideTheFile() {
    for (const std::string& name : NewFilesBesideTheFile()) {
        const std::string path = PathBesideTheFile(name.c_str());
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
        RemoveDirectoryA(path.c_str());
    }
}

class SaveFaultTest : public ScoreFileFaultTest {
  protected:
    void SetUp() override {
        ScoreFileFaultTest::SetUp();
        // What a run that was stopped in the middle of a test may have left.
        RemoveNewFilesBesideTheFile();
        saveFaults = SaveFaults{};
        WriteTheOldTables();
        host.settings->count = 20;
        module.Get<entry::GetRunObjectInfos>()(0, &infos);
    }
    // This game's 20 old entries, and after them another game's section, last in the file. With
    // a comment, the section is one kept by hand, which the save writes a key at a time.
    void WriteTheOldTables(bool withComment = false) {
        RemoveScoreFileSection(section.c_str());
        RemoveScoreFileSection("T_Beside");
        for (int slot = 0; slot < 20; ++slot) {
            const std::string n = "N" + std::to_string(slot), s = "S" + std::to_string(slot);
            WriteStored(n.c_str(), ("Old " + std::to_string(slot)).c_str());
            WriteStored(s.c_str(), std::to_string(1000 - slot).c_str());
        }
        WritePrivateProfileStringA("T_Beside", "N0", "Another game", "zelscore.ini");
        WritePrivateProfileStringA("T_Beside", "S0", "777", "zelscore.ini");
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, "zelscore.ini");
        if (withComment) {
            std::string bytes = ReadFileBytes(path);
            const std::string header = "[" + section + "]\r\n";
            const size_t at = bytes.find(header);
            ASSERT_NE(at, std::string::npos);
            bytes.insert(at + header.size(), "; kept by hand\r\n");
            WriteFileBytes(path, bytes);
        }
    }
    void ExpectTheCommentKept() {
        EXPECT_NE(ReadFileBytes(path).find("]\r\n; kept by hand\r\nN0="), std::string::npos);
    }
    void TearDown() override {
        patches.clear();
        RemoveNewFilesBesideTheFile();
        RemoveScoreFileSection("T_Beside");
        ScoreFileFaultTest::TearDown();
    }
    void Patch(const char* function, void* replacement, void** original = nullptr) {
        patches.push_back(
            std::make_unique<ImportPatch>(module.Handle(), "KERNEL32.dll", function, replacement));
        ASSERT_TRUE(patches.back()->Applied()) << function;
        if (original != nullptr) {
            *original = patches.back()->Original();
        }
    }
    void PatchSaveFaults() {
        Patch("WritePrivateProfileStringA", reinterpret_cast<void*>(FaultyWrite),
              reinterpret_cast<void**>(&saveFaults.write));
        Patch("WritePrivateProfileSectionA", reinterpret_cast<void*>(FaultySectionWrite),
              reinterpret_cast<void**>(&saveFaults.writeSection));
        Patch("MoveFileExA", reinterpret_cast<void*>(FaultyMove),
              reinterpret_cast<void**>(&saveFaults.move));
        Patch("CreateFileA", reinterpret_cast<void*>(FaultyCreate),
              reinterpret_cast<void**>(&saveFaults.create));
    }
    // A life that beats every stored score: its save changes all 40 keys.
    RunObject* CreateAndBeatTheTable() {
        RunObject* object = host.NewObject();
        EXPECT_EQ(Create(object), 0u);
        for (uint32_t score = 2001; score <= 2003; ++score) {
            Insert(object, score, "New");
        }
        return object;
    }
    void ExpectTheBeatenTableSaved() {
        EXPECT_EQ(ReadStored("N0"), "New");
        EXPECT_EQ(ReadStored("S0"), "2003");
        EXPECT_EQ(ReadStored("S2"), "2001");
        EXPECT_EQ(ReadStored("N19"), "Old 16");
        EXPECT_EQ(ReadStored("S19"), "984");
    }
    void Insert(RunObject* object, uint32_t score, const char* name) {
        static_cast<const entry::Action*>(infos.actionRoutines)[9](
            object, score, reinterpret_cast<uintptr_t>(name));
    }
    std::string ShownName(RunObject* object, uint32_t position) {
        return reinterpret_cast<const char*>(
            static_cast<const entry::Expression*>(infos.expressionRoutines)[1](object, position));
    }
    void ExpectNothingLeftBeside() {
        EXPECT_EQ(NewFilesBesideTheFile(), std::vector<std::string>{});
    }

    RunObjectInfos infos{};
    std::vector<std::unique_ptr<ImportPatch>> patches;
};

// A save that cannot be made whole leaves the file as it was, byte for byte, and nothing beside
// it: its write refused through its tries, or cut short by a disk that filled though it answered
// success, the swap refused, no room for the new file, or no new file to be had. The section as
// only the module writes it is written at once; one kept by hand, with a comment, a key at a time:
// refused at the first, a middle or the last write, or cut at a middle one or at the last (which
// cuts off the other game's section after the save's own). A write refused a few times and then
// taken is a save like any other.
TEST_F(SaveFaultTest, ASaveThatCannotBeMadeWholeLeavesTheFileAsItWas) {
    const struct {
        const char* what;
        bool comment;
        int refuseFrom;
        int refuseUntil;
        int cutAt;
        bool refuseSwap;
        bool noRoom;
        bool noNewFile;
        bool whole;
    } cases[] = {
        {"the section refused", false, 1, 0, 0, false, false, false, false},
        {"the section refused at its first 5 tries only", false, 1, 5, 0, false, false, false,
         true},
        {"the section cut", false, 0, 0, 1, false, false, false, false},
        {"the swap refused", false, 0, 0, 0, true, false, false, false},
        {"no room", false, 0, 0, 0, false, true, false, false},
        {"no new file", false, 0, 0, 0, false, false, true, false},
        {"by hand: refused at the first write", true, 1, 0, 0, false, false, false, false},
        {"by hand: refused at write 2", true, 2, 0, 0, false, false, false, false},
        {"by hand: refused at write 21", true, 21, 0, 0, false, false, false, false},
        {"by hand: refused at the last write", true, 40, 0, 0, false, false, false, false},
        {"by hand: refused at writes 7 to 12 only", true, 7, 12, 0, false, false, false, true},
        {"by hand: cut at write 20", true, 0, 0, 20, false, false, false, false},
        {"by hand: cut at the last write", true, 0, 0, 40, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTheOldTables(c.comment);
        RunObject* object = CreateAndBeatTheTable();
        const std::string before = ReadFileBytes(path);
        PatchSaveFaults();
        saveFaults.refuseFrom = c.refuseFrom;
        saveFaults.refuseUntil = c.refuseUntil;
        saveFaults.cutAt = c.cutAt;
        saveFaults.refuseReplacingTheFile = c.refuseSwap;
        saveFaults.refuseNewFiles = c.noNewFile;
        if (c.noRoom) {
            Patch("GetDiskFreeSpaceExA", reinterpret_cast<void*>(NoRoom));
        }
        EXPECT_EQ(Destroy(object), 0u);
        patches.clear();
        // Where the swap or the new file was refused, the save came to no write.
        if (c.refuseFrom != 0 || c.cutAt != 0) {
            EXPECT_EQ(saveFaults.sectionWrites != 0, !c.comment);
        }
        if (c.whole) {
            ExpectTheBeatenTableSaved();
            if (c.comment) {
                ExpectTheCommentKept();
            }
        } else {
            EXPECT_EQ(ReadFileBytes(path), before);
        }
        char other[64] = {};
        GetPrivateProfileStringA("T_Beside", "S0", "", other, sizeof other, "zelscore.ini");
        EXPECT_STREQ(other, "777");
        ExpectNothingLeftBeside();
        saveFaults = SaveFaults{};
    }
}

// A life that leaves the stored table as it was makes no profile write at its end; where a stored
// text is written otherwise than the save writes it (a score of "0997"), the save writes the table
// as ever: one write of the section and the call that has the profile functions let the new file
// go, or, in a section kept by hand, 40 writes and that call.
TEST_F(SaveFaultTest, ASaveThatChangesNothingWritesNothing) {
    const struct {
        const char* storedS3;
        bool comment;
        int writes;
        int sectionWrites;
        const char* savedS3;
    } cases[] = {{"997", false, 0, 0, "997"},
                 {"0997", false, 2, 1, "997"},
                 {"997", true, 0, 0, "997"},
                 {"0997", true, 41, 0, "997"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("S3 stored as ") + c.storedS3 + (c.comment ? ", by hand" : ""));
        WriteTheOldTables(c.comment);
        WriteStored("S3", c.storedS3);
        const std::string before = ReadFileBytes(path);
        PatchSaveFaults();
        RunObject* object = host.NewObject();
        ASSERT_EQ(Create(object), 0u);
        EXPECT_EQ(ShownName(object, 4), "Old 3");
        EXPECT_EQ(Destroy(object), 0u);
        patches.clear();
        EXPECT_EQ(saveFaults.writes, c.writes);
        EXPECT_EQ(saveFaults.sectionWrites, c.sectionWrites);
        EXPECT_EQ(ReadStored("S3"), c.savedS3);
        if (c.writes == 0) {
            EXPECT_EQ(ReadFileBytes(path), before);
        }
        ExpectNothingLeftBeside();
        saveFaults = SaveFaults{};
    }
}

// The module's turns: each is a mutex it makes or opens by name.
int turnsTaken = 0;
decltype(&CreateMutexA) makeMutex = nullptr;
HANDLE WINAPI CountedMutex(LPSECURITY_ATTRIBUTES security, BOOL owned, LPCSTR name) {
    ++turnsTaken;
    return makeMutex(security, owned, name);
}

// A life that leaves the stored table as it was has nothing to write at its end and takes no turn
// for it, so that it never waits on a game that keeps the turn; one that changes an entry takes
// the turn and saves.
TEST_F(SaveFaultTest, ALifeThatChangesNothingTakesNoTurnAtItsEnd) {
    for (const bool changes : {false, true}) {
        SCOPED_TRACE(changes ? "a life that sets a score" : "a life that changes nothing");
        RunObject* object = host.NewObject();
        ASSERT_EQ(Create(object), 0u);
        if (changes) {
            static_cast<const entry::Action*>(infos.actionRoutines)[5](object, 20, 5);
        }
        const std::string before = ReadFileBytes(path);
        turnsTaken = 0;
        Patch("CreateMutexA", reinterpret_cast<void*>(CountedMutex),
              reinterpret_cast<void**>(&makeMutex));
        EXPECT_EQ(Destroy(object), 0u);
        patches.clear();
        EXPECT_EQ(turnsTaken, changes ? 1 : 0);
        if (changes) {
            EXPECT_EQ(ReadStored("S19"), "5");
        } else {
            EXPECT_EQ(ReadFileBytes(path), before);
        }
    }
}

// Another program writes the score file while a save makes its new file: its write is kept, the
// save's writes are made again on the file as it now is, and the save is whole. One that writes
// the file during every one of the save's tries costs this life's scores, never its write.
TEST_F(SaveFaultTest, AForeignWriteDuringTheSaveIsKeptAndTheWritesMadeAgain) {
    for (const int foreignWrites : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(foreignWrites) + " foreign writes");
        RunObject* object = CreateAndBeatTheTable();
        PatchSaveFaults();
        saveFaults.foreignWriteAt = 1;
        saveFaults.foreignWritesLeft = foreignWrites;
        EXPECT_EQ(Destroy(object), 0u);
        patches.clear();
        char foreign[64] = {};
        GetPrivateProfileStringA("T_Beside", "N1", "", foreign, sizeof foreign, "zelscore.ini");
        EXPECT_EQ(std::string(foreign).rfind("written by another program ", 0), 0u) << foreign;
        if (foreignWrites < 3) {
            ExpectTheBeatenTableSaved();
        } else {
            EXPECT_EQ(ReadStored("N0"), "Old 0");
        }
        ExpectNothingLeftBeside();
        saveFaults = SaveFaults{};
        WriteTheOldTables();
    }
}

// Whatever lies beside the score file under the new file's names is never read as the file's
// content: a planted file that would hold another table, one that another program holds open
// unshared (the next save takes another name and removes it once it is free), and a folder in the
// way. Each save is whole, and no load or save takes anything from them.
TEST_F(SaveFaultTest, WhatLiesBesideTheFileIsNeverTakenForIt) {
    const std::string planted = "[" + section + "]\r\nN0=Planted\r\nS0=99999\r\n";
    WriteFileBytes(PathBesideTheFile("zelscore.~00"), planted);
    WriteFileBytes(PathBesideTheFile("zelscore.~01"), planted);
    const HANDLE held = CreateFileA(PathBesideTheFile("zelscore.~01").c_str(), GENERIC_READ, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CreateDirectoryA(PathBesideTheFile("zelscore.~02").c_str(), nullptr));

    RunObject* object = CreateAndBeatTheTable();
    EXPECT_EQ(ShownName(object, 4), "Old 0");
    EXPECT_EQ(Destroy(object), 0u);
    ExpectTheBeatenTableSaved();
    CloseHandle(held);
    // The held file, the folder and nothing else are left.
    EXPECT_EQ(NewFilesBesideTheFile(), (std::vector<std::string>{"zelscore.~01", "zelscore.~02"}));

    RunObject* next = host.NewObject();
    ASSERT_EQ(Create(next), 0u);
    EXPECT_EQ(ShownName(next, 1), "New");
    Insert(next, 3000, "Next");
    EXPECT_EQ(Destroy(next), 0u);
    EXPECT_EQ(ReadStored("N0"), "Next");
    EXPECT_EQ(NewFilesBesideTheFile(), (std::vector<std::string>{"zelscore.~02"}));
}

// Another program opens the file a write goes to, letting others read it but not write it, just
// before the first try of the write of the whole section, or of N3 where the keys are written one
// by one, until the test lets it go.
HANDLE heldByWrite = INVALID_HANDLE_VALUE;
void HoldTheFile(LPCSTR file) {
    if (file != nullptr && heldByWrite == INVALID_HANDLE_VALUE) {
        heldByWrite = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    }
}
BOOL WINAPI HoldingWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (key != nullptr && std::string(key) == "N3") {
        HoldTheFile(file);
    }
    return saveFaults.write(section, key, value, file);
}
BOOL WINAPI HoldingSectionWrite(LPCSTR section, LPCSTR lines, LPCSTR file) {
    HoldTheFile(file);
    return saveFaults.writeSection(section, lines, file);
}

// A write refused by a hold on the file it went to stays in the profile functions' memory of that
// file, which writes it out when the game ends: the save has them let it go before it gives the
// turn back, so that no write of a refused save lands later, outside the turn.
TEST_F(SaveFaultTest, ARefusedSaveLeavesNothingToBeWrittenLater) {
    for (const bool comment : {false, true}) {
        SCOPED_TRACE(comment ? "written a key at a time" : "written at once");
        WriteTheOldTables(comment);
        RunObject* object = CreateAndBeatTheTable();
        const std::string before = ReadFileBytes(path);
        Patch("WritePrivateProfileStringA", reinterpret_cast<void*>(HoldingWrite),
              reinterpret_cast<void**>(&saveFaults.write));
        Patch("WritePrivateProfileSectionA", reinterpret_cast<void*>(HoldingSectionWrite),
              reinterpret_cast<void**>(&saveFaults.writeSection));
        EXPECT_EQ(Destroy(object), 0u);
        patches.clear();
        ASSERT_NE(heldByWrite, INVALID_HANDLE_VALUE);
        CloseHandle(heldByWrite);
        heldByWrite = INVALID_HANDLE_VALUE;
        EXPECT_EQ(ReadFileBytes(path), before);
        // What a game's end does: every file the profile functions still keep is written out.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(ReadFileBytes(path), before);
        // The new file that could not be removed while it was held goes at the next save.
        RunObject* next = CreateAndBeatTheTable();
        EXPECT_EQ(Destroy(next), 0u);
        ExpectTheBeatenTableSaved();
        ExpectNothingLeftBeside();
    }
}

// The save writes its section at once only where that makes the very bytes that its writes one
// by one make: each file as a save leaves it is the file given the same writes, a key at a time,
// by the profile functions. A section kept by hand (a comment, a key twice, a key without a
// value), another count's keys beyond the table's, or the section twice is written a key at a time.
TEST_F(SaveFaultTest, ASectionWrittenAtOnceIsTheFileThatTheWritesOneByOneMake) {
    const std::string own = "[" + section + "]\r\n";
    std::string ownInCapitals = own;
    for (char& c : ownInCapitals) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::string other = "[T_Beside]\r\nN0=Another game\r\nS0=777\r\n";
    const auto entries = [](int from, int to) {
        std::string text;
        for (int slot = from; slot < to; ++slot) {
            text += "N" + std::to_string(slot) + "=Old " + std::to_string(slot) + "\r\nS" +
                    std::to_string(slot) + "=" + std::to_string(900 - slot) + "\r\n";
        }
        return text;
    };
    const struct {
        const char* what;
        bool absent;
        std::string file;
        int count;
        bool atOnce;
    } cases[] = {
        {"no file", true, "", 20, true},
        {"a new section", false, other, 20, true},
        {"the section as the module writes it", false, own + entries(0, 20) + other, 20, true},
        {"the section last", false, other + own + entries(0, 20), 20, true},
        {"a blank line after the section", false, own + entries(0, 20) + "\r\n" + other, 20, true},
        {"the name in capitals", false, ownInCapitals + entries(0, 20) + other, 20, true},
        {"another count's keys, fewer", false, own + entries(0, 10) + other, 20, true},
        {"another count's keys, more", false, own + entries(0, 20) + other, 10, false},
        {"a comment", false, own + "; kept by hand\r\n" + entries(0, 20) + other, 20, false},
        {"a key twice", false, own + entries(0, 20) + "N3=Again\r\n" + other, 20, false},
        {"a key without a value", false, own + "Note\r\n" + entries(0, 20) + other, 20, false},
        {"the section twice", false, own + entries(0, 5) + other + own + entries(5, 20), 20, false},
        {"a header with more on its line", false,
         "[" + section + "] ; by hand\r\n" + entries(0, 20) + other, 20, false},
        {"an encoding mark", false, "\xef\xbb\xbf" + own + entries(0, 20) + other, 20, false},
        {"a tab before the header", false, "\t" + own + entries(0, 20) + other, 20, false},
        {"spaces around a key's equals sign", false,
         own + "N0 = Old 0\r\n" + entries(1, 20) + other, 20, false},
        {"a space after a value", false, own + "N0=Old 0 \r\n" + entries(1, 20) + other, 20, false},
        {"lines ended by a line feed alone", false,
         "[" + section + "]\nN0=Old 0\nS0=900\n[T_Beside]\nN0=Another game\n", 20, true},
    };
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string byKey = std::string(folder) + "zelscore by key.ini";
    const auto* actions = static_cast<const entry::Action*>(infos.actionRoutines);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& file : {path, byKey}) {
            DeleteFileA(file.c_str());
            if (!c.absent) {
                WriteFileBytes(file, c.file);
            }
            WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
        }
        for (int slot = 0; slot < c.count; ++slot) {
            const std::string n = "N" + std::to_string(slot), s = "S" + std::to_string(slot);
            WritePrivateProfileStringA(section.c_str(), n.c_str(),
                                       ("Set " + std::to_string(slot + 1)).c_str(), byKey.c_str());
            WritePrivateProfileStringA(section.c_str(), s.c_str(),
                                       std::to_string(2999 - slot).c_str(), byKey.c_str());
        }
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, byKey.c_str());

        host.settings->count = c.count;
        RunObject* object = host.NewObject();
        ASSERT_EQ(Create(object), 0u);
        for (uint32_t position = 1; position <= static_cast<uint32_t>(c.count); ++position) {
            const std::string name = "Set " + std::to_string(position);
            actions[4](object, position,
                       static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name.c_str())));
            actions[5](object, position, 3000 - position);
        }
        saveFaults = SaveFaults{};
        PatchSaveFaults();
        EXPECT_EQ(Destroy(object), 0u);
        patches.clear();
        EXPECT_EQ(saveFaults.sectionWrites, c.atOnce ? 1 : 0);
        EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(byKey));
        ExpectNothingLeftBeside();
    }
    DeleteFileA(byKey.c_str());
}

// A Windows folder whose path leaves room for the score file's name alone: the new file's names
// are no longer, and the save is made there as anywhere.
TEST_F(SaveFaultTest, ALongWindowsFolderPathCostsNoSave) {
    std::string folder = "C:\\";
    while (folder.size() < MAX_PATH - 1 - std::strlen("\\zelscore.ini") - 12) {
        folder += "long folder\\";
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    folder.pop_back();
    ASSERT_LT(folder.size() + std::strlen("\\zelscore.ini"), static_cast<size_t>(MAX_PATH));
    ASSERT_GE(folder.size() + std::strlen("\\zelscore.ini.before-save.new"),
              static_cast<size_t>(MAX_PATH));
    static std::string longFolder;
    longFolder = folder;
    struct Folder {
        static UINT WINAPI Get(LPSTR buffer, UINT size) {
            lstrcpynA(buffer, longFolder.c_str(), static_cast<int>(size));
            return static_cast<UINT>(longFolder.size());
        }
    };
    const std::string file = folder + "\\zelscore.ini";
    const ScopeExit removeAll([&] {
        DeleteFileA(file.c_str());
        for (std::string at = folder; at.size() > 3; at.resize(at.rfind('\\'))) {
            RemoveDirectoryA(at.c_str());
        }
    });
    RunObject* object = CreateAndBeatTheTable();
    Patch("GetWindowsDirectoryA", reinterpret_cast<void*>(Folder::Get));
    EXPECT_EQ(Destroy(object), 0u);
    patches.clear();
    char saved[64] = {};
    GetPrivateProfileStringA(section.c_str(), "S0", "", saved, sizeof saved, file.c_str());
    EXPECT_STREQ(saved, "2003");
}

// Another program holds the file through the first try of the reads and lets it go before the
// second: the load made again shows the stored table, not the defaults of the refused reads.
TEST_F(SaveFaultTest, ALoadBesideAHoldShowsTheStoredTable) {
    const std::unique_ptr<ImportPatch> patch = HookTheReads(module.Handle());
    ASSERT_TRUE(patch->Applied());
    readHook.stepAt = 1;
    readHook.step = [&] { Lock(); };
    readHook.secondStepAt = 30;
    readHook.secondStep = [&] { Unlock(); };
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    EXPECT_GT(readHook.reads, 40);
    EXPECT_EQ(ShownName(object, 1), "Old 0");
    EXPECT_EQ(ShownName(object, 20), "Old 19");
    EXPECT_EQ(Destroy(object), 0u);
}

} // namespace
