// Faults of the score file and of the stored settings record, through the real module: whatever
// the file or the game file holds, the module keeps running, nothing stored is lost and the next
// save that can be made writes the table.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hiscore/core/number_text.h"
#include "checks/tests/support/import_patch.h"
#include "checks/tests/support/module_fixture.h"

namespace {

// The module's own profile reads, with a step of the test's run just before a given one.
struct ProfileReadHook {
    decltype(&GetPrivateProfileStringA) original = nullptr;
    int reads = 0;
    int stepAt = 0;
    std::function<void()> step;
    int secondStepAt = 0;
    std::function<void()> secondStep;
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
    return readHook.original(section, key, defaultText, buffer, size, file);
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
        readHook = ProfileReadHook{};
        ImportPatch patch(module.Handle(), "KERNEL32.dll", "GetPrivateProfileStringA",
                          reinterpret_cast<void*>(HookedProfileRead));
        ASSERT_TRUE(patch.Applied());
        readHook.original = reinterpret_cast<decltype(readHook.original)>(patch.Original());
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
    readHook = ProfileReadHook{};
    ImportPatch patch(module.Handle(), "KERNEL32.dll", "GetPrivateProfileStringA",
                      reinterpret_cast<void*>(HookedProfileRead));
    ASSERT_TRUE(patch.Applied());
    readHook.original = reinterpret_cast<decltype(readHook.original)>(patch.Original());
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
    readHook = ProfileReadHook{};
    ImportPatch patch(module.Handle(), "KERNEL32.dll", "GetPrivateProfileStringA",
                      reinterpret_cast<void*>(HookedProfileRead));
    ASSERT_TRUE(patch.Applied());
    readHook.original = reinterpret_cast<decltype(readHook.original)>(patch.Original());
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
struct SaveFaults {
    decltype(&WritePrivateProfileStringA) write = nullptr;
    decltype(&MoveFileExA) move = nullptr;
    decltype(&DeleteFileA) remove = nullptr;
    int writes = 0;
    int refuseFrom = 0;         // the first write refused, 0 for none
    int refuseUntil = 0;        // the last one refused, 0 for every one after the first
    bool cutTheRefused = false; // the refused write is cut short on the disk, as a full one cuts it
    bool refuseReplacingTheFile = false;
    bool refuseRemoving = false;
};
SaveFaults saveFaults;

BOOL WINAPI FaultyWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    const int write = ++saveFaults.writes;
    const bool refused = saveFaults.refuseFrom != 0 && write >= saveFaults.refuseFrom &&
                         (saveFaults.refuseUntil == 0 || write <= saveFaults.refuseUntil);
    if (!refused) {
        return saveFaults.write(section, key, value, file);
    }
    if (saveFaults.cutTheRefused && write == saveFaults.refuseFrom) {
        saveFaults.write(section, key, value, file);
        const std::string bytes = ReadFileBytes(ScoreFilePath());
        WriteFileBytes(ScoreFilePath(), bytes.substr(0, bytes.size() / 2));
    }
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
}
BOOL WINAPI FaultyMove(LPCSTR from, LPCSTR to, DWORD flags) {
    if (saveFaults.refuseReplacingTheFile && std::string(to).ends_with("\\zelscore.ini")) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    return saveFaults.move(from, to, flags);
}
BOOL WINAPI FaultyDelete(LPCSTR path) {
    if (saveFaults.refuseRemoving) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return saveFaults.remove(path);
}
BOOL WINAPI NoRoom(LPCSTR, PULARGE_INTEGER available, PULARGE_INTEGER total, PULARGE_INTEGER free) {
    for (PULARGE_INTEGER figure : {available, total, free}) {
        if (figure != nullptr) {
            figure->QuadPart = 4096;
        }
    }
    return TRUE;
}
BOOL WINAPI NoCopy(LPCSTR, LPCSTR, BOOL) {
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

std::string PathBesideTheFile(const char* name) {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}
bool BesideTheFile(const char* name) {
    return GetFileAttributesA(PathBesideTheFile(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

constexpr const char* kSavesOwnFiles[] = {
    "zelscore.ini.before-save", "zelscore.ini.save-writes", "zelscore.ini.before-save.new",
    "zelscore.ini.save-writes.new", "zelscore.ini.save-check"};

class SaveFaultTest : public ScoreFileFaultTest {
  protected:
    void SetUp() override {
        ScoreFileFaultTest::SetUp();
        // What a run that was stopped in the middle of a test may have left.
        for (const char* name : kSavesOwnFiles) {
            SetFileAttributesA(PathBesideTheFile(name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(PathBesideTheFile(name).c_str());
        }
        saveFaults = SaveFaults{};
        WritePrivateProfileStringA("T_Beside", "N0", "Another game", "zelscore.ini");
        WritePrivateProfileStringA("T_Beside", "S0", "777", "zelscore.ini");
        for (int slot = 0; slot < 20; ++slot) {
            const std::string n = "N" + std::to_string(slot), s = "S" + std::to_string(slot);
            WriteStored(n.c_str(), ("Old " + std::to_string(slot)).c_str());
            WriteStored(s.c_str(), std::to_string(1000 - slot).c_str());
        }
        host.settings->count = 20;
        module.Get<entry::GetRunObjectInfos>()(0, &infos);
    }
    void TearDown() override {
        patches.clear();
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
        Patch("MoveFileExA", reinterpret_cast<void*>(FaultyMove),
              reinterpret_cast<void**>(&saveFaults.move));
        Patch("DeleteFileA", reinterpret_cast<void*>(FaultyDelete),
              reinterpret_cast<void**>(&saveFaults.remove));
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
    void Insert(RunObject* object, uint32_t score, const char* name) {
        static_cast<const entry::Action*>(infos.actionRoutines)[9](
            object, score, reinterpret_cast<uintptr_t>(name));
    }
    std::string ShownName(RunObject* object, uint32_t position) {
        return reinterpret_cast<const char*>(
            static_cast<const entry::Expression*>(infos.expressionRoutines)[1](object, position));
    }
    void ExpectNoCopyLeft() {
        for (const char* name : kSavesOwnFiles) {
            EXPECT_FALSE(BesideTheFile(name)) << name;
        }
    }

    RunObjectInfos infos{};
    std::vector<std::unique_ptr<ImportPatch>> patches;
};

// A write refused through its tries, at the first, a middle or the last write of the save: the
// file is put back as it was, byte for byte. A write refused a few times and then taken is a
// save like any other.
TEST_F(SaveFaultTest, ARefusedWriteLeavesTheFileAsItWas) {
    const struct {
        int from;
        int until;
        bool whole;
    } cases[] = {{1, 0, false}, {2, 0, false}, {21, 0, false}, {40, 0, false}, {7, 12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("refused from write " + std::to_string(c.from) + " to " +
                     std::to_string(c.until));
        RunObject* object = CreateAndBeatTheTable();
        const std::string before = ReadFileBytes(path);
        PatchSaveFaults();
        saveFaults.refuseFrom = c.from;
        saveFaults.refuseUntil = c.until;
        EXPECT_EQ(Destroy(object), 0u);
        patches.clear();
        if (c.whole) {
            EXPECT_EQ(ReadStored("N0"), "New");
            EXPECT_EQ(ReadStored("S2"), "2001");
            EXPECT_EQ(ReadStored("N19"), "Old 16");
        } else {
            EXPECT_EQ(ReadFileBytes(path), before);
        }
        ExpectNoCopyLeft();
        saveFaults = SaveFaults{};
    }
}

// A life that leaves the stored table as it was makes no profile write at its end (each would
// open and look at the file, and may rewrite it); where a stored text is written otherwise than
// the save writes it (a score of "0997"), the save writes the table as ever.
TEST_F(SaveFaultTest, ASaveThatChangesNothingWritesNothing) {
    const struct {
        const char* storedS3;
        int writes;
        const char* savedS3;
    } cases[] = {{"997", 0, "997"}, {"0997", 40, "997"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("S3 stored as ") + c.storedS3);
        WriteStored("S3", c.storedS3);
        const std::string before = ReadFileBytes(path);
        PatchSaveFaults();
        RunObject* object = host.NewObject();
        ASSERT_EQ(Create(object), 0u);
        EXPECT_EQ(ShownName(object, 4), "Old 3");
        EXPECT_EQ(Destroy(object), 0u);
        patches.clear();
        EXPECT_EQ(saveFaults.writes, c.writes);
        EXPECT_EQ(ReadStored("S3"), c.savedS3);
        if (c.writes == 0) {
            EXPECT_EQ(ReadFileBytes(path), before);
        }
        ExpectNoCopyLeft();
        saveFaults = SaveFaults{};
    }
}

// A disk without room for the file to grow, or for the copy of it: nothing is written.
TEST_F(SaveFaultTest, NoRoomForTheSaveOrForItsCopyWritesNothing) {
    for (const char* function : {"GetDiskFreeSpaceExA", "CopyFileA"}) {
        SCOPED_TRACE(function);
        RunObject* object = CreateAndBeatTheTable();
        const std::string before = ReadFileBytes(path);
        Patch(function, std::string(function) == "CopyFileA" ? reinterpret_cast<void*>(NoCopy)
                                                             : reinterpret_cast<void*>(NoRoom));
        EXPECT_EQ(Destroy(object), 0u);
        patches.clear();
        EXPECT_EQ(ReadFileBytes(path), before);
        ExpectNoCopyLeft();
    }
}

// A save that ended in the middle, its file cut short and its copy not put back (the game was
// killed then, or the file stayed refused): the next copy of the module puts the copy back before
// it reads, but not over what another program wrote since, and a save that was whole is kept.
// A whole save killed between letting its plan go and its copy leaves the copy alone: that copy
// goes too.
TEST_F(SaveFaultTest, ACopyLeftBehindIsPutBackOnlyWhileTheFileIsAsItsSaveLeftIt) {
    enum class After { Nothing, AnotherProgramWrote, SaveWasWhole, OnlyItsPlanWentAfterIt };
    for (const After after : {After::Nothing, After::AnotherProgramWrote, After::SaveWasWhole,
                              After::OnlyItsPlanWentAfterIt}) {
        SCOPED_TRACE(static_cast<int>(after));
        saveFaults = SaveFaults{};
        RunObject* object = CreateAndBeatTheTable();
        const std::string before = ReadFileBytes(path);
        PatchSaveFaults();
        const bool whole = after == After::SaveWasWhole || after == After::OnlyItsPlanWentAfterIt;
        if (whole) {
            saveFaults.refuseRemoving = true;
        } else {
            saveFaults.refuseFrom = 23;
            saveFaults.cutTheRefused = true;
            saveFaults.refuseReplacingTheFile = true;
        }
        EXPECT_EQ(Destroy(object), 0u);
        patches.clear();
        ASSERT_TRUE(BesideTheFile("zelscore.ini.before-save"));
        ASSERT_TRUE(BesideTheFile("zelscore.ini.save-writes"));
        if (!whole) {
            ASSERT_LT(ReadFileBytes(path).size(), before.size());
        }
        if (after == After::AnotherProgramWrote) {
            WritePrivateProfileStringA("T_Beside", "S0", "888", "zelscore.ini");
        }
        if (after == After::OnlyItsPlanWentAfterIt) {
            ASSERT_TRUE(DeleteFileA(PathBesideTheFile("zelscore.ini.save-writes").c_str()));
        }
        const std::string left = ReadFileBytes(path);

        RunObject* next = host.NewObject();
        ASSERT_EQ(Create(next), 0u);
        ExpectNoCopyLeft();
        switch (after) {
        case After::Nothing:
            EXPECT_EQ(ReadFileBytes(path), before);
            EXPECT_EQ(ShownName(next, 1), "Old 0");
            break;
        case After::AnotherProgramWrote:
            EXPECT_EQ(ReadFileBytes(path), left);
            break;
        case After::SaveWasWhole:
        case After::OnlyItsPlanWentAfterIt:
            EXPECT_EQ(ReadFileBytes(path), left);
            EXPECT_EQ(ShownName(next, 1), "New");
            break;
        }
        EXPECT_EQ(Destroy(next), 0u);
        RemoveScoreFileSection(section.c_str());
        WriteFileBytes(path, before);
    }
}

// Another program holds the file through the first try of the reads and lets it go before the
// second: the load made again shows the stored table, not the defaults of the refused reads.
TEST_F(SaveFaultTest, ALoadBesideAHoldShowsTheStoredTable) {
    readHook = ProfileReadHook{};
    ImportPatch patch(module.Handle(), "KERNEL32.dll", "GetPrivateProfileStringA",
                      reinterpret_cast<void*>(HookedProfileRead));
    ASSERT_TRUE(patch.Applied());
    readHook.original = reinterpret_cast<decltype(readHook.original)>(patch.Original());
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
