#include "table/host_store.h"

#include <cstring>

#include "module/owned.h"

bool ScoreFileUnreadable() {
    char path[MAX_PATH + 16];
    const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return false;
    }
    std::strcat(path, "\\");
    std::strcat(path, kScoreFileName);
    const DWORD attributes = GetFileAttributesA(path);
    // No file, or a folder in its place: nothing is stored that a save could overwrite.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    HANDLE opened =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return true;
    }
    const UniqueHandle<HANDLE, CloseHandle> file(opened);
    // An open is not enough: a lock on a range of bytes lets the file open and refuses the
    // reads, as it refuses the profile functions'. So every byte is read, as they read it.
    char chunk[4096];
    DWORD got = 0;
    bool refused = false;
    do {
        refused = ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) == 0;
    } while (!refused && got == sizeof chunk);
    return refused;
}

void HostTableStore::Read(const char* key, const char* defaultText, char* buffer, uint32_t size) {
    if (ProviderPresent()) {
        context_->StorageRead(kProviderSection, key, defaultText, buffer, size);
    } else {
        GetPrivateProfileStringA(fileSection_, key, defaultText, buffer, size, kScoreFileName);
    }
}

void HostTableStore::Write(const char* key, const char* value) {
    if (ProviderPresent()) {
        context_->StorageWrite(kProviderSection, key, value);
    } else {
        WritePrivateProfileStringA(fileSection_, key, value, kScoreFileName);
    }
}
