// The run-time object's life: creation with its own font and a freshly loaded table,
// destruction that takes it off the display and stores the shown entries; and the host's
// Initialize, which empties the table its storage provider holds.
#include <cstring>

#include "hiscore/host/numbers.h"
#include "hiscore/host/services.h"
#include "hiscore/module/exports.h"
#include "hiscore/drawing/font_request.h"
#include "hiscore/core/bounded_text.h"
#include "hiscore/table/shared_table.h"

namespace {

void CopySettings(RunObject* object, const EditStructure* settings) {
    object->width = settings->width;
    object->height = settings->height;
    object->visible = (settings->options & HideAtStart) != 0 ? 0 : 1;
    // A damaged game file may hold any numbers here; the table, its file and the drawing rely
    // on 1..20 entries and 1..40 characters.
    object->count = static_cast<int16_t>(ShownCount(settings->count));
    object->nameLength = static_cast<int16_t>(ShownNameLength(settings->nameLength));
    object->options = settings->options;
    std::memcpy(&object->font, &settings->font, sizeof object->font);
    object->colour = settings->colour;
    // A damaged record's style text may lack its zero.
    CopyBoundedText(object->styleText, sizeof object->styleText, settings->styleText);
}

} // namespace

HISCORE_EXPORT uint32_t __stdcall Initialize(HostContext* context, uint32_t) {
    ClearProviderTable(context);
    return 0;
}

HISCORE_EXPORT uint32_t __stdcall GetRunObjectDataSize(uint32_t, uint32_t) {
    return kRunObjectSize;
}

HISCORE_EXPORT uint32_t __stdcall CreateRunObject(RunObject* object, EditStructure* settings,
                                                  CreationRecord* creation) {
    // Cleared first, so that a failed creation is known as such when it is destroyed.
    object->fontHandle = 0;
    object->x = creation->x;
    object->y = creation->y;
    CopySettings(object, settings);
    object->fontHandle =
        CreateHostFontEntry(object->runHeader->fontServices, object->font, object->styleText);
    if (object->fontHandle == 0) {
        return kCreateRunObjectFailed;
    }
    // Not drawn yet: the host draws a created object by itself.
    sharedTable.Load(object, *settings);
    return 0;
}

HISCORE_EXPORT uint32_t __stdcall DestroyRunObject(RunObject* object, uint32_t) {
    if (object->visible == 1) {
        object->runHeader->UndrawObject(object, 0, 0);
    }
    // Without a font the table was never loaded for this object: saving it would overwrite the
    // stored scores with whatever the table held.
    if (object->fontHandle == 0) {
        return 0;
    }
    HostDeleteFont(object->runHeader->fontServices, object->fontHandle);
    // Taken off the display above: a stored table taken back is not this object's to draw.
    sharedTable.Save(object);
    return 0;
}

HISCORE_EXPORT uint32_t __stdcall ReInitRunObject(RunObject*) {
    return 0;
}

HISCORE_EXPORT uint32_t __stdcall PauseRunObject(RunObject*) {
    return 0;
}

HISCORE_EXPORT uint32_t __stdcall ContinueRunObject(RunObject*) {
    return 0;
}
