#include "hiscore/core/table_layout.h"

#include <cstring>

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
    return static_cast<int16_t>(static_cast<int16_t>(height) / count);
}

RowLayout LayOutRows(int32_t top, int32_t height, int count) {
    RowLayout layout{};
    // The height is divided by the count: a count outside the table has no rows and no division.
    if (count < 1 || count > kTableSize) {
        return layout;
    }
    const int32_t rowHeight = RowHeight(height, count);
    layout.rows = count;
    layout.edge[0] = top;
    for (int row = 1; row <= count; ++row) {
        layout.edge[row] = layout.edge[row - 1] + rowHeight;
    }
    return layout;
}

namespace {

// Whether one of the four characters of a word is the zero that ends a text.
bool HoldsZero(uint32_t word) {
    return ((word - 0x01010101u) & ~word & 0x80808080u) != 0;
}

} // namespace

// Four characters at a time while all four lie within the limit and none ends the name: the cut
// reads at most the limit's characters of the entry, and writes nothing past its own zero.
void CutName(const char (&name)[kNameBytes], int nameLength, char* text) {
    const int limit = nameLength < kMaxNameChars ? nameLength : kMaxNameChars;
    int length = 0;
    while (length + 4 <= limit) {
        uint32_t word;
        std::memcpy(&word, name + length, sizeof word);
        if (HoldsZero(word)) {
            break;
        }
        std::memcpy(text + length, &word, sizeof word);
        length += 4;
    }
    while (length < limit && name[length] != '\0') {
        text[length] = name[length];
        ++length;
    }
    text[length] = '\0';
}

void WriteCellTexts(CellTexts& texts, const char (*names)[kNameBytes], const uint32_t* scores,
                    int count, int nameLength) {
    for (int slot = 0; slot < count; ++slot) {
        CutName(names[slot], nameLength, texts.names[slot]);
        FormatUnsigned(scores[slot], texts.scores[slot]);
    }
}
