// The table core on its own: number texts, ranking, entry access and the store's keys.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hiscore/core/number_text.h"
#include "hiscore/core/score_store.h"
#include "hiscore/core/score_table.h"

namespace {

struct TextCase {
    const char* text;
    uint32_t value;
};

TEST(NumberText, ReadsByTheModulesRule) {
    const TextCase cases[] = {
        {"0", 0},
        {"12abc", 12},
        {"  12abc", 12},
        {"\t\n\v\f\r 7", 7},
        {"+5", 5},
        {"-1", 4294967295u},
        {"4294967295", 4294967295u},
        {"4294967296", 0},
        {"4294967297", 1},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+-3", 0},
        {" - 3", 0},
        {"007", 7},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(TextToNumber(nullptr), 0u);
}

TEST(NumberText, WritesUnsignedAndSignedDecimal) {
    char text[kSignedTextBytes];
    EXPECT_EQ(FormatUnsigned(0, text), 1);
    EXPECT_STREQ(text, "0");
    EXPECT_EQ(FormatUnsigned(4294967295u, text), 10);
    EXPECT_STREQ(text, "4294967295");
    FormatUnsigned(5000, text);
    EXPECT_STREQ(text, "5000");
    // Each count of digits at its edges, odd and even, and zeros inside a number.
    const TextCase unsignedCases[] = {
        {"9", 9},
        {"10", 10},
        {"99", 99},
        {"100", 100},
        {"101", 101},
        {"999", 999},
        {"1000", 1000},
        {"9999", 9999},
        {"10000", 10000},
        {"99999", 99999},
        {"100000", 100000},
        {"999999", 999999},
        {"1000000", 1000000},
        {"9876543", 9876543},
        {"9999999", 9999999},
        {"10000000", 10000000},
        {"99999999", 99999999},
        {"100000000", 100000000},
        {"999999999", 999999999},
        {"1000000000", 1000000000},
        {"1000000001", 1000000001},
        {"4000000009", 4000000009u},
        {"2147483648", 2147483648u},
    };
    for (const TextCase& c : unsignedCases) {
        std::memset(text, 0x7f, sizeof text);
        EXPECT_EQ(FormatUnsigned(c.value, text), static_cast<int>(std::strlen(c.text))) << c.text;
        EXPECT_STREQ(text, c.text);
    }
    FormatSigned(-2147483647 - 1, text);
    EXPECT_STREQ(text, "-2147483648");
    FormatSigned(1500, text);
    EXPECT_STREQ(text, "1500");
    FormatSigned(static_cast<int32_t>(0xfffffa24u), text);
    EXPECT_STREQ(text, "-1500");
    EXPECT_EQ(FormatSigned(-1, text), 2);
    EXPECT_STREQ(text, "-1");
    EXPECT_EQ(FormatSigned(-100, text), 4);
    EXPECT_STREQ(text, "-100");
    EXPECT_EQ(FormatSigned(2147483647, text), 10);
    EXPECT_STREQ(text, "2147483647");
    EXPECT_EQ(FormatSigned(-2147483647 - 1, text), 11);
}

ScoreTable TableOf(std::vector<uint32_t> scores) {
    ScoreTable table{};
    for (size_t slot = 0; slot < scores.size() && slot < kTableSize; ++slot) {
        table.scores[slot] = scores[slot];
        std::string name = "P" + std::to_string(slot);
        std::strcpy(table.names[slot], name.c_str());
    }
    return table;
}

TEST(ScoreTableRanking, QualifyingIsStrictlyAboveThePositionAtCount) {
    ScoreTable table = TableOf({1000, 900, 800, 700, 600, 550, 540, 530, 520, 500, 400});
    EXPECT_FALSE(Qualifies(table, 500, 10));
    EXPECT_TRUE(Qualifies(table, 501, 10));
    EXPECT_TRUE(Qualifies(table, 401, 11));
    table.scores[0] = 4000000000u; // unsigned: not a negative score
    EXPECT_FALSE(Qualifies(table, 3999999999u, 1));
    EXPECT_TRUE(Qualifies(table, 4000000001u, 1));
}

// Read literally, the swap rule would sink the best entries to the bottom; the table must come
// out highest first, and the 900 here must stay on top rather than be the next one dropped.
TEST(ScoreTableRanking, InsertOrdersHighestFirst) {
    ScoreTable table = TableOf({900, 800});
    ASSERT_TRUE(InsertEntry(table, 20, 850, "New"));
    EXPECT_EQ(table.scores[0], 900u);
    EXPECT_STREQ(table.names[0], "P0");
    EXPECT_EQ(table.scores[1], 850u);
    EXPECT_STREQ(table.names[1], "New");
    EXPECT_EQ(table.scores[2], 800u);
    for (int slot = 0; slot + 1 < kTableSize; ++slot) {
        EXPECT_GE(table.scores[slot], table.scores[slot + 1]) << slot;
    }
}

TEST(ScoreTableRanking, EqualScoreLandsBelowTheOlderEntry) {
    ScoreTable table = TableOf({1000, 900, 800, 700, 600, 500, 400, 300, 200, 100});
    ASSERT_TRUE(InsertEntry(table, 10, 800, "Same"));
    EXPECT_STREQ(table.names[2], "P2");
    EXPECT_STREQ(table.names[3], "Same");
    EXPECT_EQ(table.scores[3], 800u);
    // The entry that was at position 10 moves to 11; the last one is dropped.
    EXPECT_EQ(table.scores[10], 100u);
}

TEST(ScoreTableRanking, NonQualifyingScoreChangesNothing) {
    ScoreTable table = TableOf({1000, 900, 800});
    const ScoreTable before = table;
    EXPECT_FALSE(InsertEntry(table, 3, 800, "No"));
    EXPECT_EQ(std::memcmp(&table, &before, sizeof table), 0);
}

TEST(ScoreTableRanking, InsertPutsAnOutOfOrderTableInOrder) {
    ScoreTable table = TableOf({100, 90, 80, 70, 60});
    SetEntryScore(table, 5, 5, 95);
    EXPECT_EQ(table.scores[4], 95u);                  // not re-ranked
    EXPECT_FALSE(InsertEntry(table, 5, 95, "Equal")); // measured against position 5 as it stands
    ASSERT_TRUE(InsertEntry(table, 5, 96, "Mid"));
    const uint32_t expected[] = {100, 96, 95, 90, 80, 70};
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(table.scores[slot], expected[slot]) << slot;
    }
}

TEST(ScoreTableNames, LongNamesKeepTheirFirstFortyCharacters) {
    const std::string fifty(50, 'x');
    ScoreTable table = TableOf({10, 5});
    ASSERT_TRUE(InsertEntry(table, 2, 20, fifty.c_str()));
    EXPECT_EQ(std::string(table.names[0]), std::string(40, 'x'));
    SetEntryName(table, 2, 2, fifty.c_str());
    EXPECT_EQ(std::string(table.names[1]), std::string(40, 'x'));
    EXPECT_EQ(table.names[1][40], '\0');
}

// An entry copied from the defaults may hold bytes behind its text; a new name must still end
// within the entry and leave nothing of the old one behind it.
TEST(ScoreTableNames, SetEntryNameClearsTheWholeEntry) {
    ScoreTable table{};
    std::memset(table.names[0], 'z', kNameBytes);
    const std::string forty(40, 'a');
    SetEntryName(table, 1, 1, forty.c_str());
    EXPECT_EQ(std::string(table.names[0]), forty);
    EXPECT_EQ(table.names[0][40], '\0');
    std::memset(table.names[0], 'z', kNameBytes);
    SetEntryName(table, 1, 1, "Al");
    for (int i = 2; i < kNameBytes; ++i) {
        EXPECT_EQ(table.names[0][i], '\0') << i;
    }
}

TEST(ScoreTableAccess, PositionsOutsideTheShownPartChangeNothing) {
    ScoreTable table = TableOf({30, 20, 10});
    const ScoreTable before = table;
    for (int32_t position : {0, -1, -2147483647 - 1, 3, 4, 2147483647}) {
        SetEntryName(table, position, 2, "X");
        SetEntryScore(table, position, 2, 99);
        EXPECT_EQ(EntryScore(table, position, 2), 0u) << position;
        EXPECT_EQ(EntryName(table, position, 2), nullptr) << position;
    }
    SetEntryName(table, 1, 2, nullptr);
    EXPECT_EQ(std::memcmp(&table, &before, sizeof table), 0);
    EXPECT_EQ(EntryScore(table, 2, 2), 20u);
    EXPECT_EQ(EntryName(table, 1, 2), table.names[0]); // in place, not a copy
}

// The events draw the object again after a set exactly when the setter says that the position is
// shown, whatever name came.
TEST(ScoreTableAccess, SettersSayWhetherThePositionIsShown) {
    struct Case {
        int32_t position;
        int count;
        bool shown;
    };
    const Case cases[] = {
        {1, 1, true},
        {2, 2, true},
        {20, 20, true},
        {0, 20, false},
        {-1, 5, false},
        {3, 2, false},
        {21, 20, false},
        {-2147483647 - 1, 20, false},
        {2147483647, 20, false},
    };
    for (const Case& c : cases) {
        ScoreTable table = TableOf({30, 20, 10});
        EXPECT_EQ(SetEntryName(table, c.position, c.count, "X"), c.shown)
            << c.position << " of " << c.count;
        EXPECT_EQ(SetEntryName(table, c.position, c.count, nullptr), c.shown)
            << c.position << " of " << c.count;
        EXPECT_EQ(SetEntryScore(table, c.position, c.count, 99), c.shown)
            << c.position << " of " << c.count;
    }
}

TEST(ScoreTableAccess, ResetTakesAllTwentyDefaultsAsTheyStand) {
    EditStructure settings{};
    for (int slot = 0; slot < kTableSize; ++slot) {
        settings.defaultScores[slot] = static_cast<uint32_t>(slot);
        std::strcpy(settings.defaultNames[slot], ("D" + std::to_string(slot)).c_str());
    }
    ScoreTable table = TableOf({5, 4});
    ResetEntries(table, settings);
    EXPECT_EQ(table.scores[19], 19u);
    EXPECT_STREQ(table.names[19], "D19");
    EXPECT_EQ(table.scores[0], 0u);
}

// A damaged game file may hold default names without their zero: the table's copies still end
// within their 41 bytes, keeping the first 40 characters.
TEST(ScoreTableAccess, ResetEndsUnterminatedDefaultNames) {
    EditStructure settings{};
    std::memset(settings.defaultNames, 'z', sizeof settings.defaultNames);
    std::strcpy(settings.defaultNames[4], "Short");
    ScoreTable table{};
    ResetEntries(table, settings);
    for (int slot = 0; slot < kTableSize; ++slot) {
        EXPECT_EQ(table.names[slot][kMaxNameChars], '\0') << slot;
        if (slot != 4) {
            EXPECT_EQ(std::string(table.names[slot]), std::string(40, 'z')) << slot;
        }
    }
    EXPECT_STREQ(table.names[4], "Short");
}

TEST(ScoreTableAccess, DamagedCountsAndLengthsAreTakenIntoTheirRanges) {
    const struct {
        int given, count, nameLength;
    } cases[] = {
        {-32768, 1, 1}, {-5, 1, 1},   {0, 1, 1},    {1, 1, 1},    {15, 15, 15},
        {20, 20, 20},   {21, 20, 21}, {40, 20, 40}, {41, 20, 40}, {32767, 20, 40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownCount(c.given), c.count) << c.given;
        EXPECT_EQ(ShownNameLength(c.given), c.nameLength) << c.given;
    }
}

// A store kept in memory that records the order of its keys.
class MemoryStore final : public TableStore {
  public:
    std::map<std::string, std::string> values;
    std::vector<std::string> writes;
    std::vector<std::string> reads;

    void Read(const char* key, const char* defaultText, char* buffer, uint32_t size) override {
        reads.push_back(key);
        const auto found = values.find(key);
        const std::string value = found != values.end() ? found->second : defaultText;
        std::strncpy(buffer, value.c_str(), size - 1);
        buffer[size - 1] = '\0';
    }
    void Write(const char* key, const char* value) override {
        writes.push_back(std::string(key) + "=" + (value != nullptr ? value : "<null>"));
        if (value == nullptr) {
            values.erase(key);
        } else {
            values[key] = value;
        }
    }
};

TEST(ScoreStore, LoadTakesTheDefaultsOfEverySlotNotStored) {
    EditStructure settings{};
    for (int slot = 0; slot < kTableSize; ++slot) {
        std::strcpy(settings.defaultNames[slot], "Empty");
    }
    settings.defaultScores[7] = 4294967295u;
    MemoryStore store;
    store.values["N0"] = "Ann";
    store.values["S0"] = "5000";
    store.values["S1"] = "  12abc";
    store.values["S2"] = "-1";
    store.values["N3"] = std::string(60, 'n');
    store.values["S3"] = std::string(32, '0') + "9"; // only the first 32 characters count
    ScoreTable table{};
    LoadEntries(table, store, settings);
    EXPECT_STREQ(table.names[0], "Ann");
    EXPECT_EQ(table.scores[0], 5000u);
    EXPECT_EQ(table.scores[1], 12u);
    EXPECT_EQ(table.scores[2], 4294967295u);
    EXPECT_EQ(std::string(table.names[3]), std::string(40, 'n'));
    EXPECT_EQ(table.scores[3], 0u);
    EXPECT_STREQ(table.names[19], "Empty");
    EXPECT_EQ(table.scores[7], 4294967295u);
    ASSERT_EQ(store.reads.size(), 40u);
    EXPECT_EQ(store.reads[0], "N0");
    EXPECT_EQ(store.reads[1], "S0");
    EXPECT_EQ(store.reads[39], "S19");
}

// The default name goes to the store as a text: one without its zero may not run on into the
// next entry or past the record.
TEST(ScoreStore, UnterminatedDefaultNamesReachTheStoreAsFortyCharacters) {
    struct DefaultsStore final : TableStore {
        std::vector<std::string> defaults;
        void Read(const char* key, const char* defaultText, char* buffer, uint32_t size) override {
            if (key[0] == 'N') {
                defaults.push_back(defaultText);
            }
            std::strncpy(buffer, defaultText, size - 1);
            buffer[size - 1] = '\0';
        }
        void Write(const char*, const char*) override {}
    } store;
    EditStructure settings{};
    std::memset(settings.defaultNames, 'd', sizeof settings.defaultNames);
    std::memset(settings.defaultScores, 0xff, sizeof settings.defaultScores);
    ScoreTable table{};
    LoadEntries(table, store, settings);
    ASSERT_EQ(store.defaults.size(), 20u);
    for (int slot = 0; slot < kTableSize; ++slot) {
        EXPECT_EQ(store.defaults[slot], std::string(40, 'd')) << slot;
        EXPECT_EQ(std::string(table.names[slot]), std::string(40, 'd')) << slot;
        EXPECT_EQ(table.scores[slot], 4294967295u) << slot;
    }
}

TEST(ScoreStore, SaveWritesCountEntriesInKeyOrder) {
    ScoreTable table = TableOf({4294967295u, 20, 10, 5});
    MemoryStore store;
    SaveEntries(table, store, 3);
    const std::vector<std::string> expected = {"N0=P0", "S0=4294967295", "N1=P1",
                                               "S1=20", "N2=P2",         "S2=10"};
    EXPECT_EQ(store.writes, expected);
}

// A name is outside input: no character in it may end its line in the score file.
TEST(ScoreStore, SaveWritesControlCharactersAsSpaces) {
    ScoreTable table{};
    std::strcpy(table.names[0], "Eve\r\n[Other]\nS0=999\t\x01");
    table.scores[0] = 7;
    MemoryStore store;
    SaveEntries(table, store, 1);
    ASSERT_EQ(store.writes.size(), 2u);
    EXPECT_EQ(store.writes[0], "N0=Eve  [Other] S0=999  ");
    EXPECT_EQ(store.writes[1], "S0=7");
    // The table in memory keeps the name as given.
    EXPECT_STREQ(table.names[0], "Eve\r\n[Other]\nS0=999\t\x01");
}

// A slot beyond the table can only come from a damaged count; its key is its own, within the
// key's room, and never one of the table's.
TEST(ScoreStore, KeysOfAnySlotStayWithinTheirRoom) {
    const struct {
        char prefix;
        int slot;
        const char* key;
    } cases[] = {
        {'N', 0, "N0"},
        {'S', 19, "S19"},
        {'N', 100, "N100"},
        {'S', 999, "S999"},
        {'N', 32767, "N32767"},
        {'S', -1, "S4294967295"},
        {'N', -2147483647 - 1, "N2147483648"},
    };
    for (const auto& c : cases) {
        struct {
            char key[kKeyBytes];
            char after[4];
        } room;
        std::memset(&room, '#', sizeof room);
        FormatKey(c.prefix, c.slot, room.key);
        EXPECT_STREQ(room.key, c.key) << c.slot;
        EXPECT_EQ(std::string(room.after, sizeof room.after), "####") << c.slot;
    }
}

// The scores inserted since a load, put into another table later by the insertion rule and the
// count each came through: the older stays above a newer one of the same score, one that does not
// qualify there is dropped, and one that came through a larger table stands below the smaller
// table's count.
TEST(ScoreTableRanking, RememberedInsertsGoIntoAnotherTableByTheSameRule) {
    ChangesSinceLoad changes{};
    RememberInsert(changes, 400, "New", 4);
    RememberInsert(changes, 5, "Tiny", 3);
    RememberInsert(changes, 7, "Deep", 20);
    RememberInsert(changes, 300, "Tie", 4);
    ScoreTable stored = TableOf({500, 300, 12});
    ChangeAgain(stored, changes);
    EXPECT_STREQ(stored.names[5], "Deep");
    EXPECT_EQ(stored.scores[5], 7u);
    EXPECT_STREQ(stored.names[0], "P0");
    EXPECT_STREQ(stored.names[1], "New");
    EXPECT_EQ(stored.scores[1], 400u);
    EXPECT_STREQ(stored.names[2], "P1");
    EXPECT_STREQ(stored.names[3], "Tie");
    EXPECT_EQ(stored.scores[3], 300u);
    EXPECT_STREQ(stored.names[4], "P2");
    for (int slot = 0; slot < kTableSize; ++slot) {
        EXPECT_STRNE(stored.names[slot], "Tiny") << slot;
    }
    const char longName[] = "0123456789012345678901234567890123456789more";
    RememberInsert(changes, 1000, longName, 20);
    EXPECT_EQ(std::string(changes.changes[4].name), std::string(longName, 40));
}

// Sets by position made again in their place among the inserts: a name set at position 1 before
// an insert that takes position 1 names the old best, and after it the new one.
TEST(ScoreTableRanking, RememberedSetsAreMadeAgainInTheirOrderAmongTheInserts) {
    for (const bool setFirst : {true, false}) {
        SCOPED_TRACE(setFirst ? "set first" : "insert first");
        ChangesSinceLoad changes{};
        if (setFirst) {
            RememberSetName(changes, 1, 3, "Renamed");
            RememberInsert(changes, 900, "Top", 3);
        } else {
            RememberInsert(changes, 900, "Top", 3);
            RememberSetName(changes, 1, 3, "Renamed");
        }
        RememberSetScore(changes, 3, 3, 77);
        RememberSetScore(changes, 4, 3, 88); // beyond the count it came through
        ScoreTable stored = TableOf({500, 300, 12, 5});
        ChangeAgain(stored, changes);
        EXPECT_STREQ(stored.names[0], setFirst ? "Top" : "Renamed");
        EXPECT_STREQ(stored.names[1], setFirst ? "Renamed" : "P0");
        EXPECT_EQ(stored.scores[0], 900u);
        EXPECT_EQ(stored.scores[2], 77u);
        EXPECT_EQ(stored.scores[3], 12u);
    }
}

// A life that sets every name and score of 20 shown entries, again and again, keeps all 40 last
// sets: each replaces the one before it of the same entry. An insert between two sets of an entry
// keeps both, since it moves entries. Past the 128 changes that are kept the oldest go.
TEST(ScoreTableRanking, RememberedChangesKeepEveryLastSetAndTheNewestOfTheRest) {
    ChangesSinceLoad changes{};
    for (int round = 0; round < 10; ++round) {
        for (int32_t position = 1; position <= 20; ++position) {
            const std::string name = "R" + std::to_string(round) + "P" + std::to_string(position);
            RememberSetName(changes, position, 20, name.c_str());
            RememberSetScore(changes, position, 20, static_cast<uint32_t>(round * 100 + position));
        }
    }
    EXPECT_EQ(changes.count, 40);
    ScoreTable stored = TableOf({500, 300, 12});
    ChangeAgain(stored, changes);
    for (int slot = 0; slot < 20; ++slot) {
        EXPECT_EQ(std::string(stored.names[slot]), "R9P" + std::to_string(slot + 1)) << slot;
        EXPECT_EQ(stored.scores[slot], static_cast<uint32_t>(901 + slot)) << slot;
    }

    ChangesSinceLoad moved{};
    RememberSetName(moved, 1, 20, "First");
    RememberInsert(moved, 1000, "Top", 20);
    RememberSetName(moved, 1, 20, "Second");
    EXPECT_EQ(moved.count, 3);
    ScoreTable again = TableOf({500, 300});
    ChangeAgain(again, moved);
    EXPECT_STREQ(again.names[0], "Second");
    EXPECT_STREQ(again.names[1], "First");

    ChangesSinceLoad many{};
    for (uint32_t score = 1; score <= 200; ++score) {
        RememberInsert(many, score, "x", 20);
    }
    ASSERT_EQ(many.count, 128);
    EXPECT_EQ(many.changes[0].score, 73u);
    EXPECT_EQ(many.changes[127].score, 200u);
}

TEST(ScoreStore, ClearRemovesAllFortyKeysInOrder) {
    MemoryStore store;
    ClearEntries(store);
    ASSERT_EQ(store.writes.size(), 40u);
    EXPECT_EQ(store.writes[0], "N0=<null>");
    EXPECT_EQ(store.writes[1], "S0=<null>");
    EXPECT_EQ(store.writes[38], "N19=<null>");
    EXPECT_EQ(store.writes[39], "S19=<null>");
}

} // namespace
