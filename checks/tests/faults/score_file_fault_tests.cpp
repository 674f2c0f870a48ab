// Faults of the score file and of the stored settings record, through the real module: whatever
// the file or the game file holds, the module keeps running, nothing stored is lost and the next
// save that can be made writes the table.
#include <fstream>
#include <functional>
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
DWORD WINAPI FailedAttributes(LPCSTR) {
    SetLastError(attributesError);
    return INVALID_FILE_ATTRIBUTES;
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
            ImportPatch attributes(module.Handle(), "KERNEL32.dll", "GetFileAttributesA",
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

} // namespace
