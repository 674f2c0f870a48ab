// The one way in which the module runs a dialog of its own: through the host's HostDialogBox.
#pragma once

#include <cstdint>

#include "hiscore/win32/dialog_layer.h"

// Runs the module's dialog over the owner through HostDialogBox, with the arguments that the
// host fixes and the init value that the host is told. Gives the dialog's result.
int32_t RunModuleDialog(int dialogId, HWND owner, DLGPROC procedure, LPARAM initValue);

// Runs a dialog type of the module, opened with the record.
template <typename Dialog> int32_t RunModuleDialog(HWND owner, dialog_layer::Param<Dialog>& param) {
    return RunModuleDialog(Dialog::kTemplateId, owner, DialogProcedure<Dialog>,
                           InitValueFor(param));
}
