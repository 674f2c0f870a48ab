// Where each cell of the drawn table goes, and what a cell shows: plain arithmetic on the
// object's place, size, count and options, without any drawing, so that it builds everywhere.
#pragma once

#include <cstdint>

#include "hiscore/core/number_text.h"
#include "hiscore/host/numbers.h"
#include "hiscore/host/stored_settings.h"

enum class Column { Names, Scores };

struct ColumnPlace {
    Column content;
    int32_t left;
    int32_t right;
    uint32_t flags;
};

// The columns in the order they are drawn; a names-only table has one.
struct ColumnLayout {
    int columns;
    ColumnPlace place[2];
};

// Column edges are whole quarters of the width, so that the last width mod 4 pixels of a
// two-column table stay empty; a names-only table takes the whole width. NamesOnly overrides
// NameFirst.
ColumnLayout LayOutColumns(uint16_t options, int32_t left, int32_t width);

// The height divided by the count as the host's 16-bit arithmetic does it, truncated toward zero.
int32_t RowHeight(int32_t height, int count);

// The edges of the rows from the top down, one row height apart: row i, which holds entry i + 1,
// runs from edge[i] to edge[i + 1]. A count outside 1..20 has no rows.
struct RowLayout {
    int rows;
    int32_t edge[kTableSize + 1];
};

RowLayout LayOutRows(int32_t top, int32_t height, int count);

// Copies up to nameLength characters of a name, never past its entry's 40 (a damaged record may
// lack the zero), and ends the copy with a zero. The text needs room for 41 characters. The name
// is an entry of a table: its first nameLength characters (at most 40) may be read even where
// its zero comes before them.
void CutName(const char (&name)[kNameBytes], int nameLength, char* text);

// What the cells of a drawn table show, entry by entry, each text ended with its zero.
struct CellTexts {
    char names[kTableSize][kNameBytes];
    char scores[kTableSize][kUnsignedTextBytes];
};

// The first `count` entries' texts (count within 0..20): each name cut as CutName cuts it, each
// score in unsigned decimal.
void WriteCellTexts(CellTexts& texts, const char (*names)[kNameBytes], const uint32_t* scores,
                    int count, int nameLength);
