// The entry points that open the setup dialog: on a new object, and from the object's popup menu.
#include "hiscore/editor/setup_dialog.h"
#include "hiscore/host/numbers.h"
#include "hiscore/module/exports.h"
#include "hiscore/module/module_instance.h"
#include "hiscore/resources/dialog_ids.h"
#include "hiscore/core/bounded_text.h"

namespace {

constexpr int kDefaultNameBytes = 128;

void WriteDefaultSettings(EditStructure* settings) {
    settings->width = 200;
    settings->colour = 0x000000FF;
    settings->height = 150;
    settings->nameLength = 15;
    settings->count = 10;
    settings->font.height = 10;
    settings->options = NameFirst | CheckAtStart;
    settings->font.width = 8;
}

// Every default name is string 20115, cut to what a name entry holds.
void WriteDefaultScores(EditStructure* settings) {
    char text[kDefaultNameBytes] = {};
    LoadStringA(moduleInstance, IDS_DEFAULT_NAME, text, kDefaultNameBytes);
    for (int slot = 0; slot < kTableSize; ++slot) {
        CopyBoundedText(settings->defaultNames[slot], kNameBytes, text);
        settings->defaultScores[slot] = 0;
    }
}

} // namespace

HISCORE_EXPORT uint32_t __stdcall CreateObject(HostContext* context, uint32_t,
                                               EditStructure* settings) {
    WriteDefaultSettings(settings);
    WriteDefaultScores(settings);
    DialogParams params{settings, context};
    return RunSetupDialog(params) == 0 ? kObjectNotCreated : 0;
}

HISCORE_EXPORT uint32_t __stdcall SelectPopup(HostContext* context, uint32_t command, uint32_t,
                                              uint32_t, EditStructure* settings, uint32_t,
                                              uint32_t) {
    if (command != kSetupCommand) {
        return 0;
    }
    DialogParams params{settings, context};
    return RunSetupDialog(params) != 0 ? kSetupChanged : 0;
}
