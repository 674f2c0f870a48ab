/*
 * Ranks, edits and resets a score table, and keeps a bounded log of its changes that can be played
 * back onto another copy of it. An insert overwrites the last slot and sorts the whole table,
 * while a set changes one entry where it stands. Playback runs the log through the same insert and
 * set functions, oldest first, so the result depends on the order in which changes were
 * remembered.
 */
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

// The count must be 1..20, as it picks the score to beat. With a count of 3 and scores 90, 70, 50
// and lower ones, a 60 beats the 50, overwrites slot 19 and climbs to slot 2; the 50 moves to slot
// 3, out of the shown part but still in the table.
bool InsertEntry(ScoreTable& table, int count, uint32_t score, const char* name) {
    if (!Qualifies(table, score, count)) {
        return false;
    }
    table.scores[kTableSize - 1] = score;
    StoreName(table.names[kTableSize - 1], name);
    RankEntries(table);
    return true;
}

namespace {

// Room for one more at the end, the oldest let go when every place is taken.
Change& NextChange(ChangesSinceLoad& changes) {
    // A full log shifts down by one, 128 to 127, so the new change lands at index 127. The place
    // returned still holds old data: the caller must fill every field.
    if (changes.count == kRememberedChanges) {
        std::memmove(&changes.changes[0], &changes.changes[1],
                     sizeof(Change) * (kRememberedChanges - 1));
        --changes.count;
    }
    return changes.changes[changes.count++];
}

// A set of the same entry since the last insert, which the new set replaces.
void ForgetReplacedSet(ChangesSinceLoad& changes, ChangeKind kind, int32_t position) {
    // The search stops at the latest insert, since that may have moved entries: position 3 before
    // it and position 3 after it can be different entries, and both sets must be played back.
    for (int i = changes.count - 1; i >= 0 && changes.changes[i].kind != ChangeKind::Insert; --i) {
        if (changes.changes[i].kind == kind && changes.changes[i].position == position) {
            std::memmove(&changes.changes[i], &changes.changes[i + 1],
                         sizeof(Change) * static_cast<size_t>(changes.count - i - 1));
            --changes.count;
            return;
        }
    }
}

void RememberSet(ChangesSinceLoad& changes, ChangeKind kind, int32_t position, int count,
                 const char* name, uint32_t score) {
    // Done before a place is taken, so that in a full log a replaced set makes the room and the
    // oldest change stays.
    ForgetReplacedSet(changes, kind, position);
    Change& change = NextChange(changes);
    change.kind = kind;
    change.position = position;
    change.shownCount = ShownCount(count);
    change.score = score;
    StoreName(change.name, name);
}

} // namespace

void RememberInsert(ChangesSinceLoad& changes, uint32_t score, const char* name, int count) {
    Change& change = NextChange(changes);
    change.kind = ChangeKind::Insert;
    change.position = 0;
    change.shownCount = ShownCount(count);
    change.score = score;
    StoreName(change.name, name);
}

void RememberSetName(ChangesSinceLoad& changes, int32_t position, int count, const char* name) {
    RememberSet(changes, ChangeKind::SetName, position, count, name, 0);
}

void RememberSetScore(ChangesSinceLoad& changes, int32_t position, int count, uint32_t score) {
    RememberSet(changes, ChangeKind::SetScore, position, count, nullptr, score);
}

void ChangeAgain(ScoreTable& table, const ChangesSinceLoad& changes) {
    const int count = changes.count < kRememberedChanges ? changes.count : kRememberedChanges;
    for (int i = 0; i < count; ++i) {
        const Change& change = changes.changes[i];
        const int shown = ShownCount(change.shownCount);
        switch (change.kind) {
        case ChangeKind::Insert:
            InsertEntry(table, shown, change.score, change.name);
            break;
        case ChangeKind::SetName:
            SetEntryName(table, change.position, shown, change.name);
            break;
        case ChangeKind::SetScore:
            SetEntryScore(table, change.position, shown, change.score);
            break;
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
    // A null name in a shown position also gives true: the result tells only whether the position
    // is shown.
    return true;
}

bool SetEntryScore(ScoreTable& table, int32_t position, int count, uint32_t value) {
    if (!IsShown(position, count)) {
        return false;
    }
    // The table is not ranked again here: a raised score keeps its position until the next
    // qualifying insert sorts all the entries.
    table.scores[position - 1] = value;
    return true;
}
