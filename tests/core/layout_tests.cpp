// The drawn table's arithmetic on its own: column edges, row heights and cut names.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/table_layout.h"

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
    EXPECT_EQ(RowTop(10, 33, 0), 10);
    EXPECT_EQ(RowTop(10, 33, 2), 76);
    EXPECT_EQ(RowTop(10, 33, 3), 109); // the last pixel row of 110 stays empty
    EXPECT_EQ(RowHeight(5, 10), 0);    // every cell has zero height at the top
    EXPECT_EQ(RowHeight(-100, 3), -33);
    EXPECT_EQ(RowHeight(32767, 1), 32767);
    EXPECT_EQ(RowHeight(-32768, 20), -1638);
}

TEST(TableLayout, NamesAreCutToTheShownLengthAndNeverPastTheirEntry) {
    char text[kNameBytes + 8];
    CutName("Alexander", 3, text);
    EXPECT_STREQ(text, "Ale");
    CutName("Al", 3, text);
    EXPECT_STREQ(text, "Al");
    CutName("", 15, text);
    EXPECT_STREQ(text, "");
    char entry[2 * kNameBytes];
    std::memset(entry, 'n', sizeof entry); // a damaged record: no zero in this entry
    CutName(entry, 40, text);
    EXPECT_EQ(std::string(text), std::string(40, 'n'));
    CutName(entry, 32767, text);
    EXPECT_EQ(std::string(text), std::string(40, 'n'));
}

} // namespace
