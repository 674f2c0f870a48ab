// Where each cell of the drawn table goes, and what a cell shows: plain arithmetic on the
// object's place, size, count and options, without any drawing, so that it builds everywhere.
#pragma once

#include <cstdint>

#include "host/stored_settings.h"

constexpr uint32_t kLeftAligned = 0x20;  // single line, against the left edge
constexpr uint32_t kRightAligned = 0x22; // single line, against the right edge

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

// Rows run from the top, one row height each; entry row + 1 goes in row `row`.
int32_t RowTop(int32_t top, int32_t rowHeight, int row);

// Copies up to nameLength characters of a name, never past its entry's 40 (a damaged record may
// lack the zero), and ends the copy with a zero. The text needs room for 41 characters.
void CutName(const char* name, int nameLength, char* text);
