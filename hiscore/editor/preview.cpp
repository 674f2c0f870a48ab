// The editor's picture of the object: the table drawn with the object's default entries.
#include "hiscore/core/score_table.h"
#include "hiscore/core/table_layout.h"
#include "hiscore/drawing/font_entry.h"
#include "hiscore/drawing/font_request.h"
#include "hiscore/drawing/table_drawing.h"
#include "hiscore/host/services.h"
#include "hiscore/module/exports.h"
#include "hiscore/win32/owned.h"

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
