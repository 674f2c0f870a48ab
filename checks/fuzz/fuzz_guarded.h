// What the fuzz targets share: a table with guard bytes on both sides, texts in allocations of
// their exact size, so that the sanitizer sees any read past them, and the name invariant.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "hiscore/core/score_table.h"

constexpr size_t kGuardBytes = 64;
constexpr uint8_t kGuardByte = 0xa5;

struct GuardedTable {
    uint8_t before[kGuardBytes];
    ScoreTable table;
    uint8_t after[kGuardBytes];
};

inline std::unique_ptr<GuardedTable> NewGuardedTable() {
    std::unique_ptr<GuardedTable> guarded(new GuardedTable);
    std::memset(guarded.get(), kGuardByte, sizeof(GuardedTable));
    std::memset(&guarded->table, 0, sizeof guarded->table);
    return guarded;
}

// Stops the run with a finding: libFuzzer keeps the input that led here.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);    \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

inline void CheckGuards(const GuardedTable& guarded) {
    for (size_t i = 0; i < kGuardBytes; ++i) {
        FUZZ_CHECK(guarded.before[i] == kGuardByte);
        FUZZ_CHECK(guarded.after[i] == kGuardByte);
    }
}

inline void CheckNamesEnd(const ScoreTable& table) {
    for (int slot = 0; slot < kTableSize; ++slot) {
        FUZZ_CHECK(std::memchr(table.names[slot], 0, kNameBytes) != nullptr);
    }
}

// A zero-terminated text in an allocation of exactly its size; empty() stands for a null text.
class ExactText {
  public:
    ExactText() = default;
    explicit ExactText(const std::vector<uint8_t>& bytes) : bytes_(bytes.size() + 1) {
        std::copy(bytes.begin(), bytes.end(), bytes_.begin());
        bytes_.back() = 0;
        bytes_.shrink_to_fit();
    }
    const char* Get() const {
        return bytes_.empty() ? nullptr : reinterpret_cast<const char*>(bytes_.data());
    }

  private:
    std::vector<uint8_t> bytes_;
};

// A settings record made of fuzz bytes, alone in its allocation.
inline std::unique_ptr<EditStructure> FuzzedSettings(FuzzedDataProvider& data) {
    std::unique_ptr<EditStructure> settings(new EditStructure);
    std::memset(settings.get(), 0, sizeof(EditStructure));
    const std::vector<uint8_t> bytes = data.ConsumeBytes<uint8_t>(sizeof(EditStructure));
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(settings.get()));
    return settings;
}
