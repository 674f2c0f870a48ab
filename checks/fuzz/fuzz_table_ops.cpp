// Random sequences of the table's operations, each checked against a plain model of what it
// must do: positions of any 32-bit value, counts 1..20, names of any length and null names.
#include <algorithm>
#include <array>
#include <string>

#include "checks/fuzz/fuzz_guarded.h"
#include "hiscore/core/score_store.h"

namespace {

// The model keeps each entry's whole name buffer, the bytes behind the terminating zero included,
// so that a comparison with the table covers more than the visible text.
struct ModelEntry {
    std::array<char, kNameBytes> name;
    uint32_t score;
};
using Model = std::array<ModelEntry, kTableSize>;

Model ModelOf(const ScoreTable& table) {
    Model model;
    for (int slot = 0; slot < kTableSize; ++slot) {
        std::memcpy(model[slot].name.data(), table.names[slot], kNameBytes);
        model[slot].score = table.scores[slot];
    }
    return model;
}

// The first 40 characters of a name, zeros behind them.
std::array<char, kNameBytes> ModelName(const char* name) {
    std::array<char, kNameBytes> entry{};
    // strnlen stops at the name's own zero or after kMaxNameChars, so a longer name is cut here,
    // and the zeros set by the initialisation end it.
    const size_t length = strnlen(name, kMaxNameChars);
    std::memcpy(entry.data(), name, length);
    return entry;
}

void CheckTable(const GuardedTable& guarded, const Model& expected) {
    CheckGuards(guarded);
    CheckNamesEnd(guarded.table);
    for (int slot = 0; slot < kTableSize; ++slot) {
        // All kNameBytes count, not just the text: when "Ann" replaces "Barbara", an "ara" left
        // behind the new zero would be a finding.
        FUZZ_CHECK(std::memcmp(guarded.table.names[slot], expected[slot].name.data(), kNameBytes) ==
                   0);
        FUZZ_CHECK(guarded.table.scores[slot] == expected[slot].score);
    }
}

ExactText FuzzedName(FuzzedDataProvider& data) {
    // One value of the eight gives a null name. It is also the outcome once the input is used up,
    // because the provider then returns the low end of the range.
    if (data.ConsumeIntegralInRange(0, 7) == 0) {
        return ExactText();
    }
    return ExactText(data.ConsumeBytes<uint8_t>(data.ConsumeIntegralInRange<size_t>(0, 120)));
}

int32_t FuzzedPosition(FuzzedDataProvider& data) {
    // Mostly near the table, where the faults would be; sometimes any value at all.
    if (data.ConsumeBool()) {
        // This reaches past both ends of the table: -2 to 0 lie before position 1, and 21 and 22
        // behind the last.
        return data.ConsumeIntegralInRange<int32_t>(-2, 22);
    }
    return data.ConsumeIntegral<int32_t>();
}

// Keeps the written pairs in the order of the calls, so that Save can check the order as well as
// the texts. A read during saving is a finding.
class SavedKeys final : public TableStore {
  public:
    std::vector<std::string> keys, values;
    void Read(const char*, const char*, char*, uint32_t) override { FUZZ_CHECK(false); }
    void Write(const char* key, const char* value) override {
        FUZZ_CHECK(value != nullptr);
        keys.emplace_back(key);
        values.emplace_back(value);
    }
};

// Makes the same insertion in the table and in the model. The count must be at least 1, since the
// entry at count - 1 sets the score to beat.
void Insert(GuardedTable& guarded, Model& model, int count, uint32_t score, const char* name) {
    // An equal score is not enough: with a count of 3 and scores of 90, 70 and 50, a new 50 is
    // refused and a 51 gets in.
    const bool qualifies = score > model[count - 1].score;
    FUZZ_CHECK(Qualifies(guarded.table, score, count) == qualifies);
    FUZZ_CHECK(InsertEntry(guarded.table, count, score, name) == qualifies);
    if (qualifies) {
        // The entry that drops out is the table's last one, even when the count is smaller.
        // Starting from the last slot, the new entry also ends up below its equals in the stable
        // sort. The sort takes in the whole table because set scores and resets can leave it out
        // of order.
        model[kTableSize - 1] = {ModelName(name != nullptr ? name : ""), score};
        // Highest first, and an entry already in the table stays above a new one of its score.
        std::stable_sort(model.begin(), model.end(), [](const ModelEntry& a, const ModelEntry& b) {
            return a.score > b.score;
        });
    }
}

void Save(const GuardedTable& guarded, const Model& model, int count) {
    SavedKeys store;
    SaveEntries(guarded.table, store, count);
    FUZZ_CHECK(store.keys.size() == static_cast<size_t>(2 * count));
    for (int slot = 0; slot < count; ++slot) {
        char key[kKeyBytes];
        FormatKey('N', slot, key);
        FUZZ_CHECK(store.keys[2 * slot] == key);
        const std::string& name = store.values[2 * slot];
        FUZZ_CHECK(name.size() == std::strlen(model[slot].name.data()));
        for (size_t i = 0; i < name.size(); ++i) {
            // Compared as unsigned, because a plain char may be signed: the byte 0xe4 would then
            // be -28, fall below 0x20 and be expected as a space.
            const unsigned char c = static_cast<unsigned char>(model[slot].name[i]);
            FUZZ_CHECK(name[i] == (c < 0x20 ? ' ' : static_cast<char>(c)));
        }
        FUZZ_CHECK(store.values[2 * slot + 1] == std::to_string(model[slot].score));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    std::unique_ptr<GuardedTable> guarded = NewGuardedTable();
    Model model = ModelOf(guarded->table);
    // The run ends after 64 operations or when the input is used up, whichever comes first.
    for (int step = 0; step < 64 && provider.remaining_bytes() > 0; ++step) {
        const int count = provider.ConsumeIntegralInRange(1, kTableSize);
        switch (provider.ConsumeIntegralInRange(0, 5)) {
        case 0: {
            const ExactText name = FuzzedName(provider);
            Insert(*guarded, model, count, provider.ConsumeIntegral<uint32_t>(), name.Get());
            break;
        }
        case 1: {
            const int32_t position = FuzzedPosition(provider);
            const ExactText name = FuzzedName(provider);
            const bool shown = position >= 1 && position <= count;
            FUZZ_CHECK(SetEntryName(guarded->table, position, count, name.Get()) == shown);
            // A null name leaves the entry as it was, yet the call still returns true for a
            // position that is shown.
            if (shown && name.Get() != nullptr) {
                model[position - 1].name = ModelName(name.Get());
            }
            break;
        }
        case 2: {
            const int32_t position = FuzzedPosition(provider);
            const uint32_t value = provider.ConsumeIntegral<uint32_t>();
            const bool shown = position >= 1 && position <= count;
            FUZZ_CHECK(SetEntryScore(guarded->table, position, count, value) == shown);
            if (shown) {
                model[position - 1].score = value;
            }
            break;
        }
        case 3: {
            const int32_t position = FuzzedPosition(provider);
            const bool shown = position >= 1 && position <= count;
            const char* name = EntryName(guarded->table, position, count);
            // The pointers are compared, not the texts: EntryName must hand out the table's own
            // buffer, and null for a position outside 1..count.
            FUZZ_CHECK(name == (shown ? guarded->table.names[position - 1] : nullptr));
            FUZZ_CHECK(EntryScore(guarded->table, position, count) ==
                       (shown ? model[position - 1].score : 0u));
            break;
        }
        case 4: {
            // A settings record from a damaged game file: names need not end.
            const std::unique_ptr<EditStructure> settings = FuzzedSettings(provider);
            ResetEntries(guarded->table, *settings);
            for (int slot = 0; slot < kTableSize; ++slot) {
                // All 40 bytes are taken, even those behind an early zero, since CheckTable
                // compares whole entries. The zero set next ends a name that fills its field.
                std::memcpy(model[slot].name.data(), settings->defaultNames[slot], kMaxNameChars);
                model[slot].name[kMaxNameChars] = '\0';
                model[slot].score = settings->defaultScores[slot];
            }
            break;
        }
        default:
            Save(*guarded, model, count);
            break;
        }
        // Checked after each step, the ones that only read included, so that a difference is
        // reported at the operation that caused it.
        CheckTable(*guarded, model);
    }
    return 0;
}
