#include "hiscore/table/host_store.h"

#include <cstring>

#include <windows.h>

#include "hiscore/host/numbers.h"
#include "hiscore/core/bounded_text.h"

namespace {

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

} // namespace

HostTableStore::HostTableStore(const HostContext* context, const char* sectionText)
    : context_(context) {
    CopyBoundedText(section_, kSectionBytes, sectionText == nullptr ? "" : sectionText);
}

void HostTableStore::Read(const char* key, const char* defaultText, char* buffer, uint32_t size) {
    if (ProviderPresent()) {
        context_->StorageRead(kProviderSection, key, defaultText, buffer, size);
        return;
    }
    // A brief hold on the file is waited out read by read; once one outlasts the tries, the
    // load is in doubt and the other reads are not held up as well.
    for (int attempt = 1;; ++attempt) {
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

void HostTableStore::Write(const char* key, const char* value) {
    if (ProviderPresent()) {
        context_->StorageWrite(kProviderSection, key, value);
    }
}
