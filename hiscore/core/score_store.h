// The table's persistence: keys N0..N19 and S0..S19 in whatever store holds them.
#pragma once

#include <cstdint>

#include "hiscore/core/number_text.h"
#include "hiscore/core/score_table.h"

// The two places a table can live: the score file or the host's storage provider.
class TableStore {
  public:
    // Fills the buffer, zero-terminated within its size, with what is stored under the key, or
    // with the default text when nothing is.
    virtual void Read(const char* key, const char* defaultText, char* buffer, uint32_t size) = 0;
    // A null value removes what is stored under the key.
    virtual void Write(const char* key, const char* value) = 0;

  protected:
    ~TableStore() = default;
};

// The prefix and any slot number at all: a slot beyond 19 may only come from a damaged count,
// and must still give a key of its own, not run past the key's room or into a real key.
constexpr int kKeyBytes = 1 + kUnsignedTextBytes;
constexpr int kScoreTextBytes = 33; // a stored score counts up to its 32nd character

// "N" or "S" followed by the slot number, read as unsigned.
void FormatKey(char prefix, int slot, char (&key)[kKeyBytes]);

// Reads all 20 slots, each defaulting to the settings' default name and score of that slot.
void LoadEntries(ScoreTable& table, TableStore& store, const EditStructure& settings);

// Writes slots 0..count-1. A control character in a name is written as a space, so that no name
// can end its line and start another key or section.
void SaveEntries(const ScoreTable& table, TableStore& store, int count);

// Removes all 40 keys, in the order N0, S0, N1, S1, ...
void ClearEntries(TableStore& store);
