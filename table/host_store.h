// The Win32 stores of the table: the score file in the Windows directory, or the host's
// storage provider, chosen afresh before every single read and write.
#pragma once

#include "host/numbers.h"
#include "host/records.h"
#include "core/score_store.h"

// True when the score file is there but its bytes cannot be read, as when another program holds
// it open or holds a lock on part of it: the profile functions then give every default as if
// nothing were stored.
bool ScoreFileUnreadable();

class HostTableStore final : public TableStore {
  public:
    HostTableStore(const HostContext* context, const char* fileSection)
        : context_(context), fileSection_(fileSection) {}

    void Read(const char* key, const char* defaultText, char* buffer, uint32_t size) override;
    void Write(const char* key, const char* value) override;

    bool ProviderPresent() const { return context_ != nullptr && context_->providerPresent != 0; }

  private:
    const HostContext* context_;
    const char* fileSection_;
};
