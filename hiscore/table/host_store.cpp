#include "hiscore/table/host_store.h"

#include <cstring>

namespace {

// FNV-1a, 64 bits: two looks at a file compare their digests, not their bytes.
constexpr uint64_t kDigestStart = 14695981039346656037ull;
constexpr uint64_t kDigestPrime = 1099511628211ull;

uint64_t AddToDigest(uint64_t digest, const char* bytes, DWORD size) {
    for (DWORD i = 0; i < size; ++i) {
        digest = (digest ^ static_cast<unsigned char>(bytes[i])) * kDigestPrime;
    }
    return digest;
}

constexpr int kReadAttempts = 5;
constexpr DWORD kReadRetryPauseMs = 1;

// The profile read could not open the file because another handle held it, and gave the default
// for that reason alone: a read that gave anything else did open it.
bool ReadWasRefused(const char* defaultText, const char* buffer, uint32_t size) {
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
        return false;
    }
    return defaultText == nullptr || std::strncmp(buffer, defaultText, size - 1) == 0;
}

using ScoreFilePath = char[MAX_PATH + 16];

// False when the Windows directory is not known.
bool FindScoreFile(ScoreFilePath& path) {
    const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return false;
    }
    std::strcat(path, "\\");
    std::strcat(path, kScoreFileName);
    return true;
}

// The work event of the turn this copy holds, while it holds one.
HANDLE workOfHeldTurn = nullptr;

} // namespace

ScoreFileView ViewScoreFile() {
    const ScoreFileView absent{true, false, 0, 0};
    const ScoreFileView inDoubt{false, false, 0, 0};
    ScoreFilePath path;
    if (!FindScoreFile(path)) {
        return absent;
    }
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Only "not found" means no file: a share that is down or a refused folder may hide one.
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? absent : inDoubt;
    }
    // A folder in its place: nothing is stored that a save could overwrite.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return absent;
    }
    const UniqueFile file(CreateFileA(path, GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        // Gone since the look at its attributes: no file, as for the profile functions.
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? absent : inDoubt;
    }
    // An open is not enough: a lock on a range of bytes lets the file open and refuses the
    // reads, as it refuses the profile functions'. So every byte is read, as they read it.
    ScoreFileView view{true, true, 0, kDigestStart};
    char chunk[4096];
    DWORD got = 0;
    do {
        if (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) == 0) {
            return inDoubt;
        }
        view.size += got;
        view.digest = AddToDigest(view.digest, chunk, got);
    } while (got == sizeof chunk);
    return view;
}

ScoreFileTurn::ScoreFileTurn(bool wanted) {
    if (!wanted) {
        return;
    }
    mutex_.reset(CreateMutexA(nullptr, FALSE, kScoreFileTurnName));
    if (!mutex_) {
        return;
    }
    work_.reset(CreateEventA(nullptr, TRUE, FALSE, kScoreFileWorkName));
    const DWORD start = GetTickCount();
    const HANDLE either[2] = {mutex_.get(), work_.get()};
    const DWORD kinds = work_ ? 2 : 1;
    for (;;) {
        const DWORD waited = WaitForMultipleObjects(kinds, either, FALSE, kScoreFileTurnWaitMs);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED_0) {
            held_.reset(mutex_.get());
            workOfHeldTurn = work_.get();
            return;
        }
        // Stuck, failed or waited for long enough: on without the turn.
        if (waited != WAIT_OBJECT_0 + 1 || GetTickCount() - start >= kScoreFileTurnLongestWaitMs) {
            return;
        }
        ResetEvent(work_.get());
    }
}

ScoreFileTurn::~ScoreFileTurn() {
    if (held_) {
        workOfHeldTurn = nullptr;
    }
}

void ScoreFileTurn::SayAtWork() {
    if (workOfHeldTurn != nullptr) {
        SetEvent(workOfHeldTurn);
    }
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
            GetPrivateProfileStringA(fileSection_, key, defaultText, buffer, size, kScoreFileName);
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
    } else {
        ScoreFileTurn::SayAtWork();
        WritePrivateProfileStringA(fileSection_, key, value, kScoreFileName);
    }
}
