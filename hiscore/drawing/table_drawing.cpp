/*
 * Turns the table's place, options and count into row edges and column places, then draws each
 * column's texts into the rectangles where they cross. Rows and columns are worked out once,
 * before the first cell, so both columns share the same row edges.
 */
#include "hiscore/drawing/table_drawing.h"

#include <cstddef>

#include "hiscore/host/services.h"

namespace {

// Every cell of a column in one call each, the cell texts taken one after another.
template <size_t kTextBytes>
void DrawColumn(const TableLayout& layout, const char (*texts)[kTextBytes],
                const ColumnPlace& place, const RowLayout& rows) {
    for (int row = 0; row < rows.rows; ++row) {
        // Row 0 lies between edge[0] and edge[1], so neighbouring cells share an edge.
        RECT cell{place.left, rows.edge[row], place.right, rows.edge[row + 1]};
        HostDrawText(layout.displayHandle, layout.font, &cell, texts[row], layout.colour,
                     place.flags);
    }
}

} // namespace

void DrawTable(const TableLayout& layout, const CellTexts& texts) {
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
