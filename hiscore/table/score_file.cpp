#include "hiscore/table/score_file.h"

#include <cstring>

#include "hiscore/core/score_file_save.h"
#include "hiscore/host/numbers.h"

namespace {

// Another program's brief hold on a file (a backup, a scan, an editor) is over within these.
constexpr int kHoldAttempts = 20;
constexpr DWORD kHoldPauseMs = 2;
// A file written less than this before a look may be written again without a change of its time,
// which the file system keeps to a tick of its clock; one that keeps times to 2 s (a time of a
// whole even second tells) within the longer.
constexpr ULONGLONG kRecentWrite100ns = 200ull * 10000ull;
constexpr ULONGLONG kRecentWriteOnTwoSecondTimes100ns = 3000ull * 10000ull;
// The profile functions' lists of sections and of a section's lines are read into a room that
// grows, by this much each time, until they fit or the room would pass the largest.
constexpr DWORD kListRoom = 32 * 1024;
constexpr DWORD kListRoomGrowth = 8;
constexpr DWORD kLargestListRoom = 32 * 1024 * 1024;
// A new file is scanned for a write of its section at once up to this size; a larger one is
// written a key at a time.
constexpr DWORD kLargestScan = 64 * 1024 * 1024;

bool WrittenJustNow(const FILETIME& written) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG at =
        (static_cast<ULONGLONG>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    const ULONGLONG nowAt = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    SYSTEMTIME parts;
    const bool twoSecondTimes = FileTimeToSystemTime(&written, &parts) != 0 &&
                                parts.wMilliseconds == 0 && parts.wSecond % 2 == 0;
    return nowAt < at + (twoSecondTimes ? kRecentWriteOnTwoSecondTimes100ns : kRecentWrite100ns);
}

bool NotThere(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool Held(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// After a refused try of a file operation: whether another program's brief hold refused it and
// tries are left, and then after a pause.
bool MayTryAgain(int attempt) {
    if (attempt == kHoldAttempts || !Held(GetLastError())) {
        return false;
    }
    Sleep(kHoldPauseMs);
    return true;
}

// A file operation that another program's brief hold may refuse, tried again within the tries.
template <typename Operation> bool Retried(Operation operation) {
    for (int attempt = 1;; ++attempt) {
        if (operation()) {
            return true;
        }
        if (!MayTryAgain(attempt)) {
            return false;
        }
    }
}

using FilePath = char[MAX_PATH];

// A file of that name in the Windows directory; false when the path would not fit.
bool PathInWindowsFolder(FilePath& path, const char* name) {
    const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    if (length == 0 || length + 1 + std::strlen(name) >= MAX_PATH) {
        return false;
    }
    std::strcat(path, "\\");
    std::strcat(path, name);
    return true;
}

bool IsNewFileName(const char* name) {
    const size_t prefix = std::strlen(kNewScoreFilePrefix);
    return std::strncmp(name, kNewScoreFilePrefix, prefix) == 0 && name[prefix] >= '0' &&
           name[prefix] <= '9' && name[prefix + 1] >= '0' && name[prefix + 1] <= '9' &&
           name[prefix + 2] == '\0';
}

void NewFileName(int number, char (&name)[16]) {
    std::strcpy(name, kNewScoreFilePrefix);
    const size_t at = std::strlen(name);
    name[at] = static_cast<char>('0' + number / 10);
    name[at + 1] = static_cast<char>('0' + number % 10);
    name[at + 2] = '\0';
}

UniqueFile OpenToRead(const char* path) {
    UniqueFile file;
    Retried([&] {
        file.reset(CreateFileA(path, GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        return static_cast<bool>(file);
    });
    return file;
}

// Reads the file through, into the digest and, where given, into another file as well.
bool ReadThrough(HANDLE file, FileLook& look, HANDLE copy = INVALID_HANDLE_VALUE) {
    look.present = true;
    look.size = 0;
    look.digest = kDigestStart;
    char chunk[8192];
    for (;;) {
        DWORD got = 0;
        if (ReadFile(file, chunk, sizeof chunk, &got, nullptr) == 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        AddToDigest(look.digest, chunk, got);
        look.size += got;
        DWORD written = 0;
        if (copy != INVALID_HANDLE_VALUE &&
            (WriteFile(copy, chunk, got, &written, nullptr) == 0 || written != got)) {
            return false;
        }
    }
}

// A list of the profile functions (sections, or a section's lines), each text ended by a zero and
// the list by a second one, read into a room that grows until it holds the whole list.
class ProfileList {
  public:
    bool Read(const char* section, const char* file) {
        for (DWORD room = kListRoom; room <= kLargestListRoom; room *= kListRoomGrowth) {
            memory_.reset(LocalAlloc(LMEM_FIXED, room));
            if (!memory_) {
                return false;
            }
            char* list = Text();
            const DWORD length = section == nullptr
                                     ? GetPrivateProfileSectionNamesA(list, room, file)
                                     : GetPrivateProfileSectionA(section, list, room, file);
            if (length < room - 2) {
                list[length] = '\0';
                list[length + 1] = '\0';
                return true;
            }
        }
        return false;
    }
    const char* Text() const { return static_cast<const char*>(memory_.get()); }
    char* Text() { return static_cast<char*>(memory_.get()); }

  private:
    UniqueLocal memory_;
};

// The file's bytes, read whole into memory; false for one larger than the largest scan.
bool ReadWhole(const char* path, UniqueLocal& memory, DWORD& size) {
    const UniqueFile file = OpenToRead(path);
    DWORD high = 0;
    size = file ? GetFileSize(file.get(), &high) : INVALID_FILE_SIZE;
    if (size == INVALID_FILE_SIZE || high != 0 || size > kLargestScan) {
        return false;
    }
    memory.reset(LocalAlloc(LMEM_FIXED, size + 1));
    DWORD got = 0;
    return memory && ReadFile(file.get(), memory.get(), size, &got, nullptr) != 0 && got == size;
}

bool SameNameAsTheProfileFunctions(const char* name, const char* other) {
    return lstrcmpiA(name, other) == 0;
}

class Win32ScoreFileOps {
  public:
    bool Ready() {
        return PathInWindowsFolder(file_, kScoreFileName) && PathInWindowsFolder(folder_, "");
    }

    void RemoveLeftovers() {
        FilePath pattern;
        char wildcard[16];
        std::strcpy(wildcard, kNewScoreFilePrefix);
        std::strcat(wildcard, "*");
        if (!PathInWindowsFolder(pattern, wildcard)) {
            return;
        }
        WIN32_FIND_DATAA found{};
        const UniqueFind search(FindFirstFileA(pattern, &found));
        if (!search) {
            return;
        }
        do {
            FilePath path;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                IsNewFileName(found.cFileName) && PathInWindowsFolder(path, found.cFileName)) {
                SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path);
            }
        } while (FindNextFileA(search.get(), &found) != 0);
    }

    bool Look(FileLook& look) {
        look = FileLook{false, 0, 0};
        const DWORD attributes = GetFileAttributesA(file_);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return NotThere(GetLastError());
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return false;
        }
        const UniqueFile file = OpenToRead(file_);
        return file && ReadThrough(file.get(), look);
    }

    bool RoomFor(uint64_t bytes) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExA(file_, GetFileExInfoStandard, &data) != 0) {
            bytes += (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
        ULARGE_INTEGER available{};
        return GetDiskFreeSpaceExA(folder_, &available, nullptr, nullptr) != 0 &&
               available.QuadPart >= bytes;
    }

    bool MakeNew(FileLook& copied) {
        copied = FileLook{false, 0, 0};
        attributes_ = GetFileAttributesA(file_);
        const bool present = attributes_ != INVALID_FILE_ATTRIBUTES;
        // A read-only file is the player's word that it is not to be written; a folder in its
        // place cannot be replaced.
        if ((!present && !NotThere(GetLastError())) ||
            (present &&
             (attributes_ & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)) {
            return false;
        }
        UniqueFile made = CreateUnderFreeName();
        if (!made) {
            return false;
        }
        if (!present) {
            return true;
        }
        const UniqueFile source = OpenToRead(file_);
        return source && ReadThrough(source.get(), copied, made.get());
    }

    bool WriteNew(const char* section, const char* key, const char* value) {
        return Retried([&] { return WritePrivateProfileStringA(section, key, value, new_) != 0; });
    }

    bool WriteNewAtOnce(const char* section, const SectionLines& lines) {
        return Retried([&] { return WritePrivateProfileSectionA(section, lines.text, new_) != 0; });
    }

    void FlushNew() { WritePrivateProfileStringA(nullptr, nullptr, nullptr, new_); }

    bool ShapeOfNew(const char* section, const PlannedWrites& writes, bool askAtOnce,
                    ProfileShape& shape) {
        ProfileList names, last, own;
        if (!names.Read(nullptr, new_) || !own.Read(section, new_)) {
            return false;
        }
        const char* lastName = LastSectionName(names.Text());
        if (lastName != nullptr && !last.Read(lastName, new_)) {
            return false;
        }
        shape = ShapeOf(names.Text(), lastName == nullptr ? nullptr : last.Text(), own.Text(),
                        section, writes, SameNameAsTheProfileFunctions);
        UniqueLocal bytes;
        DWORD size = 0;
        shape.atOnce = askAtOnce && (!shape.hasSection || ReadWhole(new_, bytes, size)) &&
                       WritableAtOnce(static_cast<const char*>(bytes.get()), size, names.Text(),
                                      own.Text(), section, writes, SameNameAsTheProfileFunctions);
        return true;
    }

    bool SwapIn() {
        const DWORD attributes =
            attributes_ == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_NORMAL : attributes_;
        if (SetFileAttributesA(new_, attributes) == 0) {
            return false;
        }
        if (!Retried([&] {
                return MoveFileExA(new_, file_,
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
            })) {
            return false;
        }
        new_[0] = '\0';
        return true;
    }

    void RemoveNew() {
        if (new_[0] != '\0') {
            SetFileAttributesA(new_, FILE_ATTRIBUTE_NORMAL);
            Retried([&] { return DeleteFileA(new_) != 0 || NotThere(GetLastError()); });
            new_[0] = '\0';
        }
    }

  private:
    // Names taken by another file or folder are passed over.
    UniqueFile CreateUnderFreeName() {
        for (int number = 0; number < kNewScoreFileNames; ++number) {
            char name[16];
            NewFileName(number, name);
            if (!PathInWindowsFolder(new_, name)) {
                break;
            }
            UniqueFile made(CreateFileA(new_, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
            if (made) {
                return made;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS &&
                error != ERROR_ACCESS_DENIED) {
                break;
            }
        }
        new_[0] = '\0';
        return UniqueFile();
    }

    // Filled by Ready(); the new file's path is empty while there is no new file.
    FilePath folder_;
    FilePath file_;
    FilePath new_ = "";
    DWORD attributes_ = INVALID_FILE_ATTRIBUTES;
};

// Whether every planned write would leave the file as it is: each key is in the section with the
// very value, as the profile functions keep it. Anything in doubt counts as a change.
bool WritesChangeNothing(const char* section, const PlannedWrites& writes) {
    ProfileList lines;
    return lines.Read(section, kScoreFileName) && lines.Text()[0] != '\0' &&
           SectionHolds(lines.Text(), writes);
}

} // namespace

ScoreFileTurn::ScoreFileTurn(bool wanted, uint32_t waitMs) {
    if (!wanted) {
        return;
    }
    // Made here, the turn is this instance's at once, with no wait; one that another instance
    // has open is waited for.
    mutex_.reset(CreateMutexA(nullptr, TRUE, kScoreFileTurnName));
    if (!mutex_) {
        return;
    }
    const HANDLE turn = mutex_.get();
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        held_.reset(turn);
        return;
    }
    const DWORD waited = WaitForMultipleObjects(1, &turn, FALSE, waitMs);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED_0) {
        held_.reset(turn);
    }
}

ScoreFileView ViewScoreFile(bool digest) {
    // Until more is known: no file, which is what "not found" means.
    ScoreFileView view{};
    view.readable = true;
    FilePath path;
    if (!PathInWindowsFolder(path, kScoreFileName)) {
        return view;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data) == 0) {
        // Only "not found" means no file: a share that is down or a refused folder may hide one.
        view.readable = NotThere(GetLastError());
        return view;
    }
    // A folder in its place: nothing is stored that a save could overwrite.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return view;
    }
    view.present = true;
    view.sizeHigh = data.nFileSizeHigh;
    view.sizeLow = data.nFileSizeLow;
    view.writtenHigh = data.ftLastWriteTime.dwHighDateTime;
    view.writtenLow = data.ftLastWriteTime.dwLowDateTime;
    view.recent = WrittenJustNow(data.ftLastWriteTime);
    if (!view.recent && !digest) {
        return view;
    }
    const UniqueFile file = OpenToRead(path);
    FileLook look;
    if (!file || !ReadThrough(file.get(), look)) {
        // Gone since the look at its attributes: no file, as for the profile functions.
        const bool gone = !file && NotThere(GetLastError());
        view = ScoreFileView{};
        view.readable = gone;
        return view;
    }
    view.digest = look.digest;
    return view;
}

bool ScoreFileHolds(const char* section, const ScoreTable& table, int count) {
    PlannedWrites writes;
    SaveEntries(table, writes, count);
    return WritesChangeNothing(section, writes);
}

bool SaveToScoreFile(const ScoreFileTurn& turn, const char* section, const ScoreTable& table,
                     int count) {
    if (!turn.Held()) {
        return false;
    }
    PlannedWrites writes;
    SaveEntries(table, writes, count);
    if (WritesChangeNothing(section, writes)) {
        return true;
    }
    Win32ScoreFileOps ops;
    return ops.Ready() && SaveThroughNewFile(ops, section, writes) == SaveOutcome::Saved;
}
