// A hi-score table and its operations, pure: the module's one table lives in hiscore/table/, which
// uses these. Positions run 1..20 (1 is the best entry); slots are position - 1.
#pragma once

#include <cstdint>

#include "hiscore/host/stored_settings.h"

struct ScoreTable {
    char names[kTableSize][kNameBytes];
    uint32_t scores[kTableSize];
};

// True when the score beats, unsigned, the score at position `count`.
inline bool Qualifies(const ScoreTable& table, uint32_t score, int count) {
    return score > table.scores[count - 1];
}

// Puts a qualifying score into the last slot and re-ranks all 20 entries, highest first, an
// older entry staying above a newer one with the same score. False when the score did not
// qualify and nothing changed.
bool InsertEntry(ScoreTable& table, int count, uint32_t score, const char* name);

// The changes made to the table since it was last loaded, oldest first, each with the count of
// the object it came through, so that they can be made again, by the same rules, in the table as
// it is stored. A set that a later set of the same entry replaces, with no insert between to move
// the entry, is let go at once: a life that sets every shown name and score (40 changes) however
// often keeps them all, beside as many inserts as fill the rest. Past that the oldest change goes.
constexpr int kRememberedChanges = 128;

enum class ChangeKind : uint8_t { Insert, SetName, SetScore };

struct Change {
    ChangeKind kind;
    int32_t position; // of a set
    int shownCount;
    uint32_t score; // inserted or set
    char name[kNameBytes];
};

struct ChangesSinceLoad {
    int count;
    Change changes[kRememberedChanges];
};

// Every insert is remembered, whether or not it took a place in the table as it stands: against
// the stored table it may.
void RememberInsert(ChangesSinceLoad& changes, uint32_t score, const char* name, int count);
void RememberSetName(ChangesSinceLoad& changes, int32_t position, int count, const char* name);
void RememberSetScore(ChangesSinceLoad& changes, int32_t position, int count, uint32_t score);

// Each remembered change made again in turn, oldest first, by the count it came through.
void ChangeAgain(ScoreTable& table, const ChangesSinceLoad& changes);

// Takes the 20 default entries of a stored settings record as they stand, except that each name
// is ended within its 41 bytes: a damaged record may hold a default name without its zero.
void ResetEntries(ScoreTable& table, const EditStructure& settings);

// False, and nothing set, for a position outside 1..count; a null name sets nothing anywhere.
bool SetEntryName(ScoreTable& table, int32_t position, int count, const char* name);
bool SetEntryScore(ScoreTable& table, int32_t position, int count, uint32_t value);

inline bool IsShown(int32_t position, int count) {
    return position >= 1 && position <= count;
}

// 0 for a position outside 1..count.
inline uint32_t EntryScore(const ScoreTable& table, int32_t position, int count) {
    return IsShown(position, count) ? table.scores[position - 1] : 0;
}

// The name in place in the table; null for a position outside 1..count.
inline const char* EntryName(const ScoreTable& table, int32_t position, int count) {
    return IsShown(position, count) ? table.names[position - 1] : nullptr;
}

// A stored settings record from a damaged game file may hold any count or name length; every
// reader of the table takes them into 1..20 and 1..40 through these. Each game event reads the
// table through them, so they stay inline.
inline int ShownCount(int count) {
    return count < 1 ? 1 : count > kMaxCount ? kMaxCount : count;
}
inline int ShownNameLength(int nameLength) {
    return nameLength < 1 ? 1 : nameLength > kMaxNameChars ? kMaxNameChars : nameLength;
}

// Copies at most 40 characters of a name into a 41-byte entry, zeros behind them.
void StoreName(char (&entry)[kNameBytes], const char* name);
