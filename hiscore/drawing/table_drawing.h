// The table drawn as lines of text through the host's HostDrawText: in the running game from the
// shared table, in the editor's preview from the object's default entries. Both go through one
// layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "hiscore/core/table_layout.h"
#include "hiscore/host/services.h"

// Where the table goes and how it looks; the texts come separately.
struct TableLayout {
    uint32_t displayHandle;
    HFONT font;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    int count;
    uint16_t options;
    COLORREF colour;
};

// Every cell of a column in one call each, the cell texts taken one after another.
template <size_t kTextBytes>
static inline void DrawColumn(const TableLayout& layout, const char (*texts)[kTextBytes],
                              const ColumnPlace& place, const RowLayout& rows) {
    for (int row = 0; row < rows.rows; ++row) {
        RECT cell{place.left, rows.edge[row], place.right, rows.edge[row + 1]};
        HostDrawText(layout.displayHandle, layout.font, &cell, texts[row], layout.colour,
                     place.flags);
    }
}

// The first column, then the second, each from the top row down, every cell in one call. Each
// file that draws has a copy of its own, which the compiler fits to its one caller: the frame's
// drawing pays no call for it.
static inline void DrawTable(const TableLayout& layout, const CellTexts& texts) {
    const RowLayout rows = LayOutRows(layout.top, layout.height, layout.count);
    const ColumnLayout columns = LayOutColumns(layout.options, layout.left, layout.width);
    for (int column = 0; column < columns.columns; ++column) {
        const ColumnPlace& place = columns.place[column];
        if (place.content == Column::Names) {
            DrawColumn(layout, texts.names, place, rows);
        } else {
            DrawColumn(layout, texts.scores, place, rows);
        }
    }
}
