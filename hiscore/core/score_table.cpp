#include "hiscore/core/score_table.h"

#include <cstring>

#include "hiscore/core/bounded_text.h"
#include "hiscore/core/neighbour_sort.h"

namespace {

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
    std::memset(entry, 0, kNameBytes);
    if (name != nullptr) {
        CopyBoundedText(entry, kNameBytes, name);
    }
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

void RememberInserted(InsertedEntries& inserted, uint32_t score, const char* name, int count) {
    if (inserted.count == kTableSize) {
        // The lowest, and of equal lowest the newest: the one the table would drop first.
        int lowest = 0;
        for (int i = 1; i < kTableSize; ++i) {
            if (inserted.scores[i] <= inserted.scores[lowest]) {
                lowest = i;
            }
        }
        if (score <= inserted.scores[lowest]) {
            return;
        }
        for (int i = lowest; i + 1 < kTableSize; ++i) {
            std::memcpy(inserted.names[i], inserted.names[i + 1], kNameBytes);
            inserted.scores[i] = inserted.scores[i + 1];
            inserted.shownCounts[i] = inserted.shownCounts[i + 1];
        }
        --inserted.count;
    }
    StoreName(inserted.names[inserted.count], name);
    inserted.scores[inserted.count] = score;
    inserted.shownCounts[inserted.count] = ShownCount(count);
    ++inserted.count;
}

void InsertAgain(ScoreTable& table, const InsertedEntries& inserted) {
    for (int i = 0; i < inserted.count && i < kTableSize; ++i) {
        InsertEntry(table, ShownCount(inserted.shownCounts[i]), inserted.scores[i],
                    inserted.names[i]);
    }
}

void ResetEntries(ScoreTable& table, const EditStructure& settings) {
    std::memcpy(table.names, settings.defaultNames, sizeof table.names);
    for (char(&name)[kNameBytes] : table.names) {
        name[kMaxNameChars] = '\0';
    }
    std::memcpy(table.scores, settings.defaultScores, sizeof table.scores);
}

bool SetEntryName(ScoreTable& table, int32_t position, int count, const char* name) {
    if (!IsShown(position, count)) {
        return false;
    }
    if (name != nullptr) {
        StoreName(table.names[position - 1], name);
    }
    return true;
}

bool SetEntryScore(ScoreTable& table, int32_t position, int count, uint32_t value) {
    if (!IsShown(position, count)) {
        return false;
    }
    table.scores[position - 1] = value;
    return true;
}
