// The entry points that open the setup dialog: on a new object, and from the object's popup menu.
#include "hiscore/editor/setup_dialog.h"
#include "hiscore/host/numbers.h"
#include "hiscore/module/exports.h"
#include "hiscore/module/module_instance.h"
#include "hiscore/resources/dialog_ids.h"
#include "hiscore/core/default_settings.h"

namespace {

constexpr int kDefaultNameBytes = 128;

// Every default name is string 20115, cut to what a name entry holds.
void WriteDefaults(EditStructure* settings) {
    char text[kDefaultNameBytes] = {};
    LoadStringA(moduleInstance, IDS_DEFAULT_NAME, text, kDefaultNameBytes);
    WriteDefaultSettings(*settings, text);
}

} // namespace

HISCORE_EXPORT uint32_t __stdcall CreateObject(HostContext* context, uint32_t,
                                               EditStructure* settings) {
    WriteDefaults(settings);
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
