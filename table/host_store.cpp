#include "table/host_store.h"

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
