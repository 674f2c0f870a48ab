// The running object drawn at every paint of the frame, from the shared table.
#include "hiscore/drawing/table_drawing.h"
#include "hiscore/host/services.h"
#include "hiscore/module/exports.h"
#include "hiscore/table/shared_table.h"
#include "hiscore/win32/owned.h"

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
