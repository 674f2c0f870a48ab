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

void RememberInserted(InsertedEntries& inserted, uint32_t score, const char* name, int count,
                      uint32_t step) {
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
            inserted.steps[i] = inserted.steps[i + 1];
        }
        --inserted.count;
    }
    StoreName(inserted.names[inserted.count], name);
    inserted.scores[inserted.count] = score;
    inserted.shownCounts[inserted.count] = ShownCount(count);
    inserted.steps[inserted.count] = step;
    ++inserted.count;
}

namespace {

// Room for one more, the oldest let go when all 20 are taken.
int NextSet(SetEntries& sets) {
    if (sets.count == kTableSize) {
        for (int i = 0; i + 1 < kTableSize; ++i) {
            sets.positions[i] = sets.positions[i + 1];
            sets.shownCounts[i] = sets.shownCounts[i + 1];
            sets.names[i] = sets.names[i + 1];
            std::memcpy(sets.texts[i], sets.texts[i + 1], kNameBytes);
            sets.scores[i] = sets.scores[i + 1];
            sets.steps[i] = sets.steps[i + 1];
        }
        --sets.count;
    }
    return sets.count++;
}

} // namespace

void RememberSetName(SetEntries& sets, int32_t position, int count, const char* name,
                     uint32_t step) {
    const int at = NextSet(sets);
    sets.positions[at] = position;
    sets.shownCounts[at] = ShownCount(count);
    sets.names[at] = true;
    StoreName(sets.texts[at], name);
    sets.scores[at] = 0;
    sets.steps[at] = step;
}

void RememberSetScore(SetEntries& sets, int32_t position, int count, uint32_t score,
                      uint32_t step) {
    const int at = NextSet(sets);
    sets.positions[at] = position;
    sets.shownCounts[at] = ShownCount(count);
    sets.names[at] = false;
    sets.texts[at][0] = '\0';
    sets.scores[at] = score;
    sets.steps[at] = step;
}

void ChangeAgain(ScoreTable& table, const InsertedEntries& inserted, const SetEntries& sets) {
    int insert = 0, set = 0;
    const int inserts = inserted.count < kTableSize ? inserted.count : kTableSize;
    const int setCount = sets.count < kTableSize ? sets.count : kTableSize;
    while (insert < inserts || set < setCount) {
        if (set == setCount || (insert < inserts && inserted.steps[insert] < sets.steps[set])) {
            InsertEntry(table, ShownCount(inserted.shownCounts[insert]), inserted.scores[insert],
                        inserted.names[insert]);
            ++insert;
        } else if (sets.names[set]) {
            SetEntryName(table, sets.positions[set], ShownCount(sets.shownCounts[set]),
                         sets.texts[set]);
            ++set;
        } else {
            SetEntryScore(table, sets.positions[set], ShownCount(sets.shownCounts[set]),
                          sets.scores[set]);
            ++set;
        }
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
