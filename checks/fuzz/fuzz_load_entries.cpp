// Loading the table from a store that hands back texts of any bytes and any length, keeping to
// the buffer size the way a careless store may: cut and ended, filled to the last byte with no
// zero, left as it was, or the default.
#include <string>

#include "checks/fuzz/fuzz_guarded.h"
#include "hiscore/core/number_text.h"
#include "hiscore/core/score_store.h"

namespace {

class HostileStore final : public TableStore {
  public:
    explicit HostileStore(FuzzedDataProvider& data) : data_(data) {}

    // What the buffer held after each read, as the table must have taken it.
    std::vector<std::vector<uint8_t>> given;

    void Read(const char* key, const char* defaultText, char* buffer, uint32_t size) override {
        const int slot = static_cast<int>(given.size() / 2);
        const bool name = given.size() % 2 == 0;
        char expectedKey[kKeyBytes];
        FormatKey(name ? 'N' : 'S', slot, expectedKey);
        FUZZ_CHECK(std::strcmp(key, expectedKey) == 0);
        FUZZ_CHECK(size == (name ? kNameBytes : kScoreTextBytes));
        // The default must be a text that ends within its own entry.
        FUZZ_CHECK(defaultText != nullptr);
        FUZZ_CHECK(std::strlen(defaultText) <= (name ? kMaxNameChars : kUnsignedTextBytes - 1));

        const std::vector<uint8_t> text =
            data_.ConsumeBytes<uint8_t>(data_.ConsumeIntegralInRange<size_t>(0, 4 * kNameBytes));
        switch (data_.ConsumeIntegralInRange(0, 3)) {
        case 0: // as the profile functions do: cut to the size and ended
        {
            const size_t length = text.size() < size - 1 ? text.size() : size - 1;
            std::copy(text.begin(), text.begin() + length, buffer);
            buffer[length] = '\0';
            break;
        }
        case 1: // every byte of the buffer, no zero promised
            for (uint32_t i = 0; i < size; ++i) {
                buffer[i] = text.empty() ? 'x' : static_cast<char>(text[i % text.size()]);
            }
            break;
        case 2: // a failed read that leaves the buffer alone
            break;
        default:
            std::strncpy(buffer, defaultText, size);
            break;
        }
        given.emplace_back(buffer, buffer + size);
    }
    void Write(const char*, const char*) override { FUZZ_CHECK(false); }

  private:
    FuzzedDataProvider& data_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::unique_ptr<EditStructure> settings = FuzzedSettings(provider);
    std::unique_ptr<GuardedTable> guarded = NewGuardedTable();
    // What a table held before does not count; a load replaces every entry.
    std::memset(&guarded->table, provider.ConsumeIntegral<uint8_t>(), sizeof guarded->table);
    HostileStore store(provider);

    LoadEntries(guarded->table, store, *settings);

    CheckGuards(*guarded);
    CheckNamesEnd(guarded->table);
    FUZZ_CHECK(store.given.size() == 2 * kTableSize);
    for (int slot = 0; slot < kTableSize; ++slot) {
        const std::vector<uint8_t>& name = store.given[2 * slot];
        FUZZ_CHECK(std::memcmp(guarded->table.names[slot], name.data(), kMaxNameChars) == 0);
        std::string scoreText(store.given[2 * slot + 1].begin(), store.given[2 * slot + 1].end());
        scoreText.resize(kScoreTextBytes - 1);
        FUZZ_CHECK(guarded->table.scores[slot] == TextToNumber(scoreText.c_str()));
    }
    return 0;
}
