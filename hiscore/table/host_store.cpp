#include "hiscore/table/host_store.h"

#include <cstring>

#include "hiscore/core/bounded_text.h"

namespace {

constexpr int kReadAttempts = 5;
constexpr DWORD kReadRetryPauseMs = 1;
// Another program's brief hold on the file (a backup, a scan, an editor) is over within these.
constexpr int kWriteAttempts = 20;
constexpr DWORD kWriteRetryPauseMs = 2;
constexpr int kPutBackAttempts = 100;
constexpr DWORD kPutBackPauseMs = 5;
// What a save may add to the file, its section's 40 lines and name at their longest, with room
// to spare for the file system's own blocks.
constexpr ULONGLONG kSaveRoomBytes = 64 * 1024;
// How often at most the copy whose turn it is says that it is at work.
constexpr DWORD kAtWorkEveryMs = 250;
// A file written less than this before a look may be written again without a change of its time.
constexpr ULONGLONG kRecentWrite100ns = 200ull * 10000ull;

// FNV-1a, 64 bits: two looks at a file compare their digests, not their bytes.
constexpr uint64_t kDigestStart = 14695981039346656037ull;
constexpr uint64_t kDigestPrime = 1099511628211ull;

bool DigestOf(HANDLE file, uint64_t& digest) {
    digest = kDigestStart;
    char chunk[4096];
    DWORD got = 0;
    do {
        if (ReadFile(file, chunk, sizeof chunk, &got, nullptr) == 0) {
            return false;
        }
        for (DWORD i = 0; i < got; ++i) {
            digest = (digest ^ static_cast<unsigned char>(chunk[i])) * kDigestPrime;
        }
    } while (got == sizeof chunk);
    return true;
}

bool WrittenJustNow(const FILETIME& written) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG at =
        (static_cast<ULONGLONG>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    const ULONGLONG nowAt = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return nowAt < at + kRecentWrite100ns;
}

// The profile read could not open the file because another handle held it, and gave the default
// for that reason alone: a read that gave anything else did open it.
bool ReadWasRefused(const char* defaultText, const char* buffer, uint32_t size) {
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
        return false;
    }
    return defaultText == nullptr || std::strncmp(buffer, defaultText, size - 1) == 0;
}

using FilePath = char[MAX_PATH + 32];

// A file of that name beside the score file; false when the Windows directory is not known.
bool PathInWindowsFolder(FilePath& path, const char* name) {
    const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return false;
    }
    std::strcat(path, "\\");
    std::strcat(path, name);
    return true;
}

bool NotThere(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool FileThere(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// One of the save's own files, whatever attributes it took from the score file.
void RemoveOwnFile(const char* path) {
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path);
}

// A file operation that another program's brief hold may refuse, tried again within the writes'
// tries; an answer of "not there" is final.
template <typename Operation> bool Retried(Operation operation) {
    for (int attempt = 1;; ++attempt) {
        if (operation()) {
            return true;
        }
        if (attempt == kWriteAttempts || NotThere(GetLastError())) {
            return false;
        }
        Sleep(kWriteRetryPauseMs);
    }
}

// Whether the turn's holder is this copy, and when it last said that it was at work.
struct HeldTurn {
    bool held;
    DWORD saidAt;
};
HeldTurn heldTurn{};

// The writes of one save, as SaveEntries makes them.
struct PlannedWrites final : TableStore {
    int count = 0;
    char keys[2 * kTableSize][kKeyBytes];
    char values[2 * kTableSize][kNameBytes];

    void Read(const char*, const char*, char* buffer, uint32_t size) override {
        if (size > 0) {
            buffer[0] = '\0';
        }
    }
    void Write(const char* key, const char* value) override {
        if (count < 2 * kTableSize) {
            CopyBoundedText(keys[count], kKeyBytes, key);
            CopyBoundedText(values[count], kNameBytes, value == nullptr ? "" : value);
            ++count;
        }
    }
};

bool SameKey(const char* line, const char* key, size_t keyLength) {
    for (size_t i = 0; i < keyLength; ++i) {
        if ((line[i] | 0x20) != (key[i] | 0x20) || line[i] == '\0') {
            return false;
        }
    }
    return line[keyLength] == '=';
}

// Whether every planned write would leave the file as it is: each key is in the section with the
// very value, as the profile functions keep it. Anything in doubt counts as a change.
bool WritesChangeNothing(const char* section, const PlannedWrites& writes) {
    constexpr DWORD kRoom = 32 * 1024;
    const UniqueLocal room(LocalAlloc(LMEM_FIXED, kRoom));
    if (!room) {
        return false;
    }
    char* lines = static_cast<char*>(room.get());
    const DWORD length = GetPrivateProfileSectionA(section, lines, kRoom, kScoreFileName);
    if (length == 0 || length >= kRoom - 2) {
        return false;
    }
    for (int i = 0; i < writes.count; ++i) {
        const size_t keyLength = std::strlen(writes.keys[i]);
        bool found = false;
        for (const char* line = lines; *line != '\0'; line += std::strlen(line) + 1) {
            if (SameKey(line, writes.keys[i], keyLength)) {
                found = std::strcmp(line + keyLength + 1, writes.values[i]) == 0;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

bool WriteWholeFile(const char* path, const char* bytes, DWORD size) {
    const UniqueFile file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes, size, &written, nullptr) != 0 && written == size;
}

// Made under its own name and renamed into place, so that it is whole or not there. What is written
// is the system's once written, whatever becomes of the process: the copy guards against a game
// that ends in the middle of its save, not against the machine losing its power.
bool MakeInPlace(const char* making, const char* name) {
    return Retried([&] { return MoveFileExA(making, name, MOVEFILE_REPLACE_EXISTING) != 0; });
}

// The plan: "1" or "0" for whether there was a file, the section, the number of writes, then
// each key and value; every text ended by a zero.
constexpr DWORD kPlanRoom = 8 * 1024;

void AddText(char* plan, DWORD& at, const char* text) {
    const size_t length = std::strlen(text) + 1;
    if (at + length <= kPlanRoom) {
        std::memcpy(plan + at, text, length);
    }
    at += static_cast<DWORD>(length);
}

bool KeepPlan(const char* section, const PlannedWrites& writes, bool hadFile) {
    FilePath making, name;
    if (!PathInWindowsFolder(making, kScoreFilePlanMakingName) ||
        !PathInWindowsFolder(name, kScoreFilePlanName)) {
        return false;
    }
    const UniqueLocal room(LocalAlloc(LMEM_FIXED, kPlanRoom));
    if (!room) {
        return false;
    }
    char* plan = static_cast<char*>(room.get());
    DWORD at = 0;
    AddText(plan, at, hadFile ? "1" : "0");
    AddText(plan, at, section);
    char count[kUnsignedTextBytes];
    FormatUnsigned(static_cast<uint32_t>(writes.count), count);
    AddText(plan, at, count);
    for (int i = 0; i < writes.count; ++i) {
        AddText(plan, at, writes.keys[i]);
        AddText(plan, at, writes.values[i]);
    }
    if (at > kPlanRoom || !WriteWholeFile(making, plan, at) || !MakeInPlace(making, name)) {
        RemoveOwnFile(making);
        return false;
    }
    return true;
}

// The copy of the file as it is, or its absence, and the plan after it: from then on the file
// may be written.
bool KeepCopy(const char* section, const PlannedWrites& writes, bool& hadFile) {
    FilePath file, making, copy;
    if (!PathInWindowsFolder(file, kScoreFileName) ||
        !PathInWindowsFolder(making, kScoreFileCopyMakingName) ||
        !PathInWindowsFolder(copy, kScoreFileCopyName)) {
        return false;
    }
    hadFile = true;
    if (!Retried([&] { return CopyFileA(file, making, FALSE) != 0; })) {
        hadFile = false;
        if (!NotThere(GetLastError())) {
            RemoveOwnFile(making);
            return false;
        }
    } else if (SetFileAttributesA(making, FILE_ATTRIBUTE_NORMAL) == 0 ||
               !MakeInPlace(making, copy)) {
        RemoveOwnFile(making);
        return false;
    }
    if (!KeepPlan(section, writes, hadFile)) {
        RemoveOwnFile(copy);
        return false;
    }
    return true;
}

bool RoomToGrow() {
    FilePath folder;
    if (GetWindowsDirectoryA(folder, MAX_PATH) == 0) {
        return false;
    }
    std::strcat(folder, "\\");
    ULARGE_INTEGER available{};
    return GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr) != 0 &&
           available.QuadPart >= kSaveRoomBytes;
}

// The plan first: a copy without a plan is let go by the next copy of the module.
void LetCopyGo() {
    FilePath plan, copy;
    if (PathInWindowsFolder(plan, kScoreFilePlanName)) {
        RemoveOwnFile(plan);
    }
    if (PathInWindowsFolder(copy, kScoreFileCopyName)) {
        RemoveOwnFile(copy);
    }
}

// What one file's bytes are to another's.
enum class Likeness { Same, Start, Other };

Likeness Compare(const char* path, const char* otherPath) {
    const UniqueFile file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const UniqueFile other(CreateFileA(otherPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || !other) {
        return Likeness::Other;
    }
    char chunk[2048], otherChunk[2048];
    for (;;) {
        DWORD got = 0, otherGot = 0;
        if (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) == 0 ||
            ReadFile(other.get(), otherChunk, sizeof otherChunk, &otherGot, nullptr) == 0) {
            return Likeness::Other;
        }
        const DWORD common = got < otherGot ? got : otherGot;
        if (std::memcmp(chunk, otherChunk, common) != 0) {
            return Likeness::Other;
        }
        if (got < otherGot) {
            return Likeness::Start;
        }
        if (got > otherGot) {
            return Likeness::Other;
        }
        if (got < sizeof chunk) {
            return Likeness::Same;
        }
    }
}

// The file as it was before the save, tried again while another program's hold refuses it; left
// for the next copy of the module to put back when it stays refused.
void PutCopyBack(bool hadFile) {
    FilePath file, copy;
    if (!PathInWindowsFolder(file, kScoreFileName) ||
        !PathInWindowsFolder(copy, kScoreFileCopyName)) {
        return;
    }
    // A save refused at its first write left the file as it was.
    if (hadFile && Compare(file, copy) == Likeness::Same) {
        LetCopyGo();
        return;
    }
    for (int attempt = 1; attempt <= kPutBackAttempts; ++attempt) {
        const bool back = hadFile ? MoveFileExA(copy, file, MOVEFILE_REPLACE_EXISTING) != 0
                                  : DeleteFileA(file) != 0 || NotThere(GetLastError());
        if (back) {
            LetCopyGo();
            return;
        }
        Sleep(kPutBackPauseMs);
    }
}

// Reads the plan into the room; false when it is not whole.
struct Plan {
    bool hadFile;
    const char* section;
    int count;
    const char* keys[2 * kTableSize];
    const char* values[2 * kTableSize];
};

bool ReadPlan(const char* path, char* room, Plan& plan) {
    const UniqueFile file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD got = 0;
    if (!file || ReadFile(file.get(), room, kPlanRoom, &got, nullptr) == 0 || got == kPlanRoom) {
        return false;
    }
    const char* texts[3 + 4 * kTableSize];
    int found = 0;
    for (DWORD at = 0, start = 0; at < got && found < 3 + 4 * kTableSize; ++at) {
        if (room[at] == '\0') {
            texts[found++] = room + start;
            start = at + 1;
        }
    }
    if (found < 3 || room[got - 1] != '\0') {
        return false;
    }
    plan.hadFile = texts[0][0] == '1';
    plan.section = texts[1];
    plan.count = static_cast<int>(TextToNumber(texts[2]));
    if (plan.count < 0 || plan.count > 2 * kTableSize || found != 3 + 2 * plan.count) {
        return false;
    }
    for (int i = 0; i < plan.count; ++i) {
        plan.keys[i] = texts[3 + 2 * i];
        plan.values[i] = texts[4 + 2 * i];
    }
    return true;
}

// How the file stands to the save that the plan tells of.
enum class Left {
    // As the save left it at some point before its end: the bytes of the copy with none, some or
    // all but the last of its writes made again on a file of their own, or the start of such
    // bytes, where a write was cut short.
    Unfinished,
    Whole,     // as after its last write
    Since,     // written since by another program
    Uncertain, // the writes could not be made again here: the next copy tries
};

Left HowTheSaveLeftIt(const char* file, const char* copy, const Plan& plan) {
    FilePath check;
    if (!PathInWindowsFolder(check, kScoreFileCheckName)) {
        return Left::Uncertain;
    }
    RemoveOwnFile(check);
    if (plan.hadFile && (CopyFileA(copy, check, FALSE) == 0 ||
                         SetFileAttributesA(check, FILE_ATTRIBUTE_NORMAL) == 0)) {
        RemoveOwnFile(check);
        return Left::Uncertain;
    }
    Left left = Left::Since;
    for (int write = 0;; ++write) {
        const Likeness likeness = FileThere(check) ? Compare(file, check) : Likeness::Other;
        if (likeness == Likeness::Same && write == plan.count) {
            left = Left::Whole;
            break;
        }
        if (likeness != Likeness::Other) {
            left = Left::Unfinished;
            break;
        }
        if (write == plan.count) {
            break;
        }
        if (WritePrivateProfileStringA(plan.section, plan.keys[write], plan.values[write], check) ==
            0) {
            left = Left::Uncertain;
            break;
        }
    }
    // Flushes the profile functions' memory of the file of their own.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, check);
    RemoveOwnFile(check);
    return left;
}

} // namespace

ScoreFileView ViewScoreFile(bool digest) {
    const ScoreFileView absent{true, false, 0, 0, 0, 0, false, 0};
    const ScoreFileView inDoubt{false, false, 0, 0, 0, 0, false, 0};
    FilePath path;
    if (!PathInWindowsFolder(path, kScoreFileName)) {
        return absent;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data) == 0) {
        // Only "not found" means no file: a share that is down or a refused folder may hide one.
        return NotThere(GetLastError()) ? absent : inDoubt;
    }
    // A folder in its place: nothing is stored that a save could overwrite.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return absent;
    }
    ScoreFileView view{true,
                       true,
                       data.nFileSizeHigh,
                       data.nFileSizeLow,
                       data.ftLastWriteTime.dwHighDateTime,
                       data.ftLastWriteTime.dwLowDateTime,
                       WrittenJustNow(data.ftLastWriteTime),
                       0};
    if (!view.recent && !digest) {
        return view;
    }
    // A brief hold is waited out as the reads wait it out.
    UniqueFile file;
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        file.reset(CreateFileA(path, GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file || GetLastError() != ERROR_SHARING_VIOLATION) {
            break;
        }
        Sleep(kReadRetryPauseMs);
    }
    if (!file) {
        // Gone since the look at its attributes: no file, as for the profile functions.
        return NotThere(GetLastError()) ? absent : inDoubt;
    }
    return DigestOf(file.get(), view.digest) ? view : inDoubt;
}

ScoreFileTurn::ScoreFileTurn(bool wanted, uint32_t waitMs) {
    if (!wanted) {
        return;
    }
    mutex_.reset(CreateMutexA(nullptr, FALSE, kScoreFileTurnName));
    if (!mutex_) {
        return;
    }
    const HANDLE turn = mutex_.get();
    const DWORD waited = WaitForMultipleObjects(1, &turn, FALSE, waitMs);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED_0) {
        held_.reset(turn);
        heldTurn = HeldTurn{true, GetTickCount()};
    }
}

ScoreFileTurn::~ScoreFileTurn() {
    if (held_) {
        heldTurn = HeldTurn{};
    }
}

void ScoreFileTurn::SayAtWork() {
    if (!heldTurn.held || GetTickCount() - heldTurn.saidAt < kAtWorkEveryMs) {
        return;
    }
    heldTurn.saidAt = GetTickCount();
    const UniqueHandle<HANDLE, CloseHandle> work(
        CreateEventA(nullptr, TRUE, FALSE, kScoreFileWorkName));
    if (work) {
        SetEvent(work.get());
    }
}

void MendScoreFile() {
    FilePath file, copy, planPath;
    if (!PathInWindowsFolder(file, kScoreFileName) ||
        !PathInWindowsFolder(copy, kScoreFileCopyName) ||
        !PathInWindowsFolder(planPath, kScoreFilePlanName)) {
        return;
    }
    // A copy without its plan is of a save that died before its first write or after its last:
    // the file is as it was or as the save made it, and the copy is of no more use.
    if (!FileThere(planPath)) {
        if (FileThere(copy)) {
            RemoveOwnFile(copy);
        }
        return;
    }
    const UniqueLocal room(LocalAlloc(LMEM_FIXED, kPlanRoom));
    if (!room) {
        return;
    }
    Plan plan{};
    if (!ReadPlan(planPath, static_cast<char*>(room.get()), plan) ||
        (plan.hadFile && !FileThere(copy)) || !FileThere(file)) {
        LetCopyGo();
        return;
    }
    switch (HowTheSaveLeftIt(file, copy, plan)) {
    case Left::Unfinished:
        PutCopyBack(plan.hadFile);
        break;
    case Left::Whole:
    case Left::Since:
        LetCopyGo();
        break;
    case Left::Uncertain:
        break;
    }
}

HostTableStore::HostTableStore(const HostContext* context, const char* sectionText)
    : context_(context) {
    CopyBoundedText(section_, kSectionBytes, sectionText == nullptr ? "" : sectionText);
}

void HostTableStore::Read(const char* key, const char* defaultText, char* buffer, uint32_t size) {
    if (ProviderPresent()) {
        context_->StorageRead(kProviderSection, key, defaultText, buffer, size);
    } else {
        // A brief hold on the file is waited out read by read; once one outlasts the tries, the
        // load is in doubt and the other reads are not held up as well.
        for (int attempt = 1;; ++attempt) {
            ScoreFileTurn::SayAtWork();
            SetLastError(ERROR_SUCCESS);
            GetPrivateProfileStringA(section_, key, defaultText, buffer, size, kScoreFileName);
            if (size == 0 || !ReadWasRefused(defaultText, buffer, size)) {
                break;
            }
            if (readRefused_ || attempt == kReadAttempts) {
                readRefused_ = true;
                break;
            }
            Sleep(kReadRetryPauseMs);
        }
    }
}

void HostTableStore::Write(const char* key, const char* value) {
    if (ProviderPresent()) {
        context_->StorageWrite(kProviderSection, key, value);
        return;
    }
    if (writeRefused_) {
        return;
    }
    for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
        ScoreFileTurn::SayAtWork();
        if (WritePrivateProfileStringA(section_, key, value, kScoreFileName) != 0) {
            return;
        }
        Sleep(kWriteRetryPauseMs);
    }
    writeRefused_ = true;
}

bool SaveEntriesWhole(const ScoreTable& table, HostTableStore& store, int count) {
    if (store.ProviderPresent()) {
        SaveEntries(table, store, count);
        return true;
    }
    PlannedWrites writes;
    SaveEntries(table, writes, count);
    if (WritesChangeNothing(store.Section(), writes)) {
        return true;
    }
    bool hadFile = false;
    if (!KeepCopy(store.Section(), writes, hadFile)) {
        return false;
    }
    if (!RoomToGrow()) {
        LetCopyGo();
        return false;
    }
    SaveEntries(table, store, count);
    if (store.WriteRefused()) {
        PutCopyBack(hadFile);
        return false;
    }
    LetCopyGo();
    return true;
}
