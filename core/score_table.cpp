/*
 * Keeps names and scores in parallel arrays, where one slot index in both makes up an entry. A new
 * score overwrites the last slot and is then moved up by neighbour swaps over the whole table.
 * Callers address entries by positions from 1 to the shown count, which can be smaller than the
 * table.
 */
#include "core/score_table.h"

#include <cstring>

#include "core/bounded_text.h"
#include "core/neighbour_sort.h"

ScoreTable scoreTable;

namespace {

bool IsShown(int32_t position, int count) {
    return position >= 1 && position <= count;
}

void SwapEntries(ScoreTable& table, int upper, int lower) {
    char name[kNameBytes];
    std::memcpy(name, table.names[upper], kNameBytes);
    std::memcpy(table.names[upper], table.names[lower], kNameBytes);
    std::memcpy(table.names[lower], name, kNameBytes);
    const uint32_t score = table.scores[upper];
    table.scores[upper] = table.scores[lower];
    table.scores[lower] = score;
}

// Equal scores never move past each other.
void RankEntries(ScoreTable& table) {
    SortByNeighbourSwaps(
        kTableSize, [&](int slot) { return table.scores[slot + 1] > table.scores[slot]; },
        [&](int slot) { SwapEntries(table, slot, slot + 1); });
}

} // namespace

void StoreName(char (&entry)[kNameBytes], const char* name) {
    // Clearing the whole entry first leaves an empty name for null and no remains of a longer old
    // name.
    std::memset(entry, 0, kNameBytes);
    if (name != nullptr) {
        CopyBoundedText(entry, kNameBytes, name);
    }
}

bool Qualifies(const ScoreTable& table, uint32_t score, int count) {
    // A tie with the last shown score does not qualify. The count must be at least 1 for this
    // index, which ShownCount ensures.
    return score > table.scores[count - 1];
}

bool InsertEntry(ScoreTable& table, int count, uint32_t score, const char* name) {
    if (!Qualifies(table, score, count)) {
        return false;
    }
    table.scores[kTableSize - 1] = score;
    StoreName(table.names[kTableSize - 1], name);
    RankEntries(table);
    return true;
}

void ResetEntries(ScoreTable& table, const EditStructure& settings) {
    std::memcpy(table.names, settings.defaultNames, sizeof table.names);
    for (char(&name)[kNameBytes] : table.names) {
        // The defaults are copied as raw bytes, so the terminator is forced here in case a name
        // fills its field.
        name[kMaxNameChars] = '\0';
    }
    std::memcpy(table.scores, settings.defaultScores, sizeof table.scores);
}

int ShownCount(int count) {
    return count < 1 ? 1 : count > kMaxCount ? kMaxCount : count;
}

int ShownNameLength(int nameLength) {
    return nameLength < 1 ? 1 : nameLength > kMaxNameChars ? kMaxNameChars : nameLength;
}

void SetEntryName(ScoreTable& table, int32_t position, int count, const char* name) {
    if (IsShown(position, count) && name != nullptr) {
        StoreName(table.names[position - 1], name);
    }
}

void SetEntryScore(ScoreTable& table, int32_t position, int count, uint32_t value) {
    if (IsShown(position, count)) {
        // The entry stays in its slot whatever the new score, as nothing is ranked again here.
        table.scores[position - 1] = value;
    }
}

uint32_t EntryScore(const ScoreTable& table, int32_t position, int count) {
    return IsShown(position, count) ? table.scores[position - 1] : 0;
}

const char* EntryName(const ScoreTable& table, int32_t position, int count) {
    return IsShown(position, count) ? table.names[position - 1] : nullptr;
}
