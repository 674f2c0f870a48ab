// The drawn table's arithmetic on its own: column edges, row heights and cut names.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "hiscore/core/table_layout.h"

namespace {

struct ColumnCase {
    uint16_t options;
    int32_t left;
    int32_t width;
    ColumnLayout expected;
};

TEST(TableLayout, ColumnsAreWholeQuartersOrTheWholeWidth) {
    const ColumnCase cases[] = {
        // Width 10: a quarter is 2, so the last 2 pixels stay empty.
        {NameFirst,
         0,
         10,
         {2, {{Column::Names, 0, 6, kLeftAligned}, {Column::Scores, 6, 8, kRightAligned}}}},
        {0,
         0,
         10,
         {2, {{Column::Scores, 0, 2, kLeftAligned}, {Column::Names, 2, 8, kRightAligned}}}},
        // Width 200: 150 and 50 fill it.
        {NameFirst | CheckAtStart,
         70,
         200,
         {2, {{Column::Names, 70, 220, kLeftAligned}, {Column::Scores, 220, 270, kRightAligned}}}},
        // Names only wins over name first, and takes the whole width.
        {NamesOnly | NameFirst, -30, 203, {1, {{Column::Names, -30, 173, kLeftAligned}, {}}}},
        {NamesOnly, 5, 7, {1, {{Column::Names, 5, 12, kLeftAligned}, {}}}},
        // A negative width is divided as a signed number, truncated toward zero.
        {0,
         0,
         -7,
         {2, {{Column::Scores, 0, -1, kLeftAligned}, {Column::Names, -1, -4, kRightAligned}}}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "options " << c.options << " width " << c.width);
        const ColumnLayout got = LayOutColumns(c.options, c.left, c.width);
        ASSERT_EQ(got.columns, c.expected.columns);
        for (int i = 0; i < got.columns; ++i) {
            EXPECT_EQ(got.place[i].content, c.expected.place[i].content) << i;
            EXPECT_EQ(got.place[i].left, c.expected.place[i].left) << i;
            EXPECT_EQ(got.place[i].right, c.expected.place[i].right) << i;
            EXPECT_EQ(got.place[i].flags, c.expected.place[i].flags) << i;
        }
    }
}

TEST(TableLayout, RowsDivideTheHeightAndLeaveTheRestBelow) {
    EXPECT_EQ(RowHeight(100, 3), 33);
    const RowLayout three = LayOutRows(10, 100, 3);
    EXPECT_EQ(three.rows, 3);
    EXPECT_EQ(three.edge[0], 10);
    EXPECT_EQ(three.edge[1], 43);
    EXPECT_EQ(three.edge[2], 76);
    EXPECT_EQ(three.edge[3], 109);  // the last pixel row of 110 stays empty
    EXPECT_EQ(RowHeight(5, 10), 0); // every cell has zero height at the top
    const RowLayout flat = LayOutRows(-4, 5, 10);
    EXPECT_EQ(flat.rows, 10);
    EXPECT_EQ(flat.edge[0], -4);
    EXPECT_EQ(flat.edge[10], -4);
    const RowLayout full = LayOutRows(0, 500, 20);
    EXPECT_EQ(full.rows, 20);
    EXPECT_EQ(full.edge[19], 475);
    EXPECT_EQ(full.edge[20], 500);
    // A count outside 1..20 has no rows to draw.
    EXPECT_EQ(LayOutRows(0, 100, 0).rows, 0);
    EXPECT_EQ(LayOutRows(0, 100, 21).rows, 0);
    EXPECT_EQ(LayOutRows(0, 100, -1).rows, 0);
    EXPECT_EQ(RowHeight(-100, 3), -33);
    EXPECT_EQ(RowHeight(32767, 1), 32767);
    EXPECT_EQ(RowHeight(-32768, 20), -1638);
}

TEST(TableLayout, NamesAreCutToTheShownLengthAndNeverPastTheirEntry) {
    char text[kNameBytes + 8];
    const char alexander[kNameBytes] = "Alexander";
    CutName(alexander, 3, text);
    EXPECT_STREQ(text, "Ale");
    const char al[kNameBytes] = "Al";
    CutName(al, 3, text);
    EXPECT_STREQ(text, "Al");
    const char empty[kNameBytes] = "";
    CutName(empty, 15, text);
    EXPECT_STREQ(text, "");
    // Cuts on both sides of every fourth character, and an entry whose zero is followed by what
    // an earlier, longer name left there.
    struct CutCase {
        char entry[kNameBytes];
        int nameLength;
        const char* shown;
    };
    const CutCase cuts[] = {
        {"Alexander", 4, "Alex"},
        {"Alexander", 5, "Alexa"},
        {"Alexander", 8, "Alexande"},
        {"Alexander", 9, "Alexander"},
        {"Alexander", 40, "Alexander"},
        {"Anna", 15, "Anna"},
        {"Player 01 of 20", 15, "Player 01 of 20"},
        {"Player 01 of 20", 12, "Player 01 of"},
        {"Player 01 of 20", 0, ""},
        {"Bo\0b Lemming the third", 15, "Bo"},
        {"Bobby\0Lemming the third", 15, "Bobby"},
    };
    for (const CutCase& c : cuts) {
        std::memset(text, 0x7f, sizeof text);
        CutName(c.entry, c.nameLength, text);
        EXPECT_STREQ(text, c.shown) << c.entry << " cut to " << c.nameLength;
    }
    char entries[2][kNameBytes];
    std::memset(entries, 'n', sizeof entries); // a damaged record: no zero in this entry
    CutName(entries[0], 40, text);
    EXPECT_EQ(std::string(text), std::string(40, 'n'));
    CutName(entries[0], 32767, text);
    EXPECT_EQ(std::string(text), std::string(40, 'n'));
}

} // namespace
