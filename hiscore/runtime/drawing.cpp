// The table drawn as lines of text: in the running game from the shared table, in the editor
// from the object's default entries. Both go through one layout.
#include <cstddef>

#include "hiscore/host/services.h"
#include "hiscore/module/exports.h"
#include "hiscore/runtime/font_entry.h"
#include "hiscore/win32/owned.h"
#include "hiscore/runtime/font_request.h"
#include "hiscore/core/table_layout.h"
#include "hiscore/table/shared_table.h"

namespace {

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
void DrawColumn(const TableLayout& layout, const char (*texts)[kTextBytes],
                const ColumnPlace& place, const RowLayout& rows) {
    for (int row = 0; row < rows.rows; ++row) {
        RECT cell{place.left, rows.edge[row], place.right, rows.edge[row + 1]};
        HostDrawText(layout.displayHandle, layout.font, &cell, texts[row], layout.colour,
                     place.flags);
    }
}

// The first column, then the second, each from the top row down.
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

} // namespace

// Runs every time the host draws the object: the object's own font entry is reused, and the
// cells' texts are the ones the shared table keeps, written when the table last changed, so a
// frame takes no memory, makes no font entry and writes no text.
HISCORE_EXPORT uint32_t __stdcall DisplayRunObject(RunObject* object) {
    if (object->visible != 1) {
        return 0;
    }
    RunHeader* header = object->runHeader;
    UniqueFont font(HostGetFont(header->fontServices, object->fontHandle));
    if (!font) {
        return 0;
    }
    const TableLayout layout{
        header->displayHandle,       font.get(),      object->x - header->originX,
        object->y - header->originY, object->width,   object->height,
        ShownCountOf(object),        object->options, object->colour};
    DrawTable(layout, sharedTable.Texts(ShownNameLength(object->nameLength)));
    return 0;
}

// The preview shows the defaults as the table would look with them, whatever the run-time state.
// A record from a damaged game file is shown as the running object would show it: at most the
// 20 entries of the record and 40 characters of a name, at least one of each.
HISCORE_EXPORT void __stdcall EditorDisplay(EditorDrawContext* context, uint32_t, uint32_t,
                                            EditStructure* settings, const int32_t* place) {
    const UniqueHostFontEntry entry(HostFontEntry{
        context->fontServices,
        CreateHostFontEntry(context->fontServices, settings->font, settings->styleText)});
    if (!entry) {
        return;
    }
    UniqueFont font(HostGetFont(context->fontServices, entry.get().handle));
    if (!font) {
        return;
    }
    const int count = ShownCount(settings->count);
    CellTexts texts;
    WriteCellTexts(texts, settings->defaultNames, settings->defaultScores, count,
                   ShownNameLength(settings->nameLength));
    const TableLayout layout{context->displayHandle, font.get(),       place[0], place[1],
                             settings->width,        settings->height, count,    settings->options,
                             settings->colour};
    DrawTable(layout, texts);
}
