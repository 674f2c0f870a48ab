/*
 * Forwards a dialog request to the host, adding the module's handle, so DllMain must have stored
 * it first.
 */
#include "hiscore/module/module_dialog.h"

#include "hiscore/host/numbers.h"
#include "hiscore/host/services.h"
#include "hiscore/module/module_instance.h"

int32_t RunModuleDialog(int dialogId, HWND owner, DLGPROC procedure, LPARAM initValue) {
    return HostDialogBox(moduleInstance, static_cast<uint32_t>(dialogId), owner, procedure, 0, 0,
                         kDialogBoxMode, initValue);
}
