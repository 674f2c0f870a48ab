// The stores of the table, a key at a time: the score file in the Windows directory, or the host's
// storage provider, chosen afresh before every single read and write.
#pragma once

#include <cstdint>

#include "hiscore/host/records.h"
#include "hiscore/core/score_store.h"

// Room for the section's name as the host hands it: its record holds 304 bytes, which may lack
// the zero that ends the text.
constexpr int kSectionBytes = 304;

class HostTableStore final : public TableStore {
  public:
    // Takes the section's name, read within its 304 bytes.
    HostTableStore(const HostContext* context, const char* sectionText);

    void Read(const char* key, const char* defaultText, char* buffer, uint32_t size) override;
    // The provider's keys alone: the score file is written whole by its save (score_file.h),
    // never a key at a time.
    void Write(const char* key, const char* value) override;

    bool ProviderPresent() const { return context_ != nullptr && context_->providerPresent != 0; }
    const char* Section() const { return section_; }

    // Whether a read of the file since the last ForgetRefusals could not open the file, held by
    // another handle through a few tries, and gave its default for that reason alone.
    bool ReadRefused() const { return readRefused_; }
    void ForgetRefusals() { readRefused_ = false; }

  private:
    const HostContext* context_;
    char section_[kSectionBytes];
    bool readRefused_ = false;
};
