/*
 * Turns an object's place, size and options into column edges and row positions, and cuts names to
 * fit; each function works from its arguments alone.
 */
#include "core/table_layout.h"

ColumnLayout LayOutColumns(uint16_t options, int32_t left, int32_t width) {
    if ((options & NamesOnly) != 0) {
        return {1, {{Column::Names, left, left + width, kLeftAligned}, {}}};
    }
    const int32_t quarter = width / 4;
    if ((options & NameFirst) != 0) {
        return {2,
                {{Column::Names, left, left + 3 * quarter, kLeftAligned},
                 {Column::Scores, left + 3 * quarter, left + 4 * quarter, kRightAligned}}};
    }
    return {2,
            {{Column::Scores, left, left + quarter, kLeftAligned},
             {Column::Names, left + quarter, left + 4 * quarter, kRightAligned}}};
}

int32_t RowHeight(int32_t height, int count) {
    // The first cast wraps before the division: height 40000 becomes -25536, which a count of 10
    // makes -2553. The count must not be zero.
    return static_cast<int16_t>(static_cast<int16_t>(height) / count);
}

int32_t RowTop(int32_t top, int32_t rowHeight, int row) {
    return top + row * rowHeight;
}

void CutName(const char* name, int nameLength, char* text) {
    const int limit = nameLength < kMaxNameChars ? nameLength : kMaxNameChars;
    int length = 0;
    // Testing the limit first keeps name[limit] unread; a nameLength of zero or less gives an
    // empty text.
    while (length < limit && name[length] != '\0') {
        text[length] = name[length];
        ++length;
    }
    text[length] = '\0';
}
