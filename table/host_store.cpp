#include "table/host_store.h"

#include <cstring>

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
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return true;
    }
    CloseHandle(file);
    return false;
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
