// What the setup dialog hands on to the default scores dialog and from there to the name dialog.
#pragma once

#include "host/records.h"
#include "module/module_dialog.h"

struct DialogParams {
    EditStructure* settings;
    HostContext* context;
};

// The setup dialog, the default scores dialog and the name dialog are all opened with the one
// DialogParams that CreateObject or SelectPopup built: the host sees that address as each
// dialog's init value, and the Help button and ParamsOf find it alike in all three.
inline LPARAM InitValueFor(DialogParams* params) {
    return reinterpret_cast<LPARAM>(params);
}

// The parameters of a dialog that was opened with them.
inline DialogParams* ParamsOf(HWND dialog) {
    return InitValueOf<DialogParams>(dialog);
}
