// What the setup dialog hands on to the default scores dialog and from there to the name dialog.
#pragma once

#include "host/records.h"
#include "module/module_dialog.h"

struct DialogParams {
    EditStructure* settings;
    HostContext* context;
};

// Every editor dialog is opened with its DialogParams, or with a record built on them that also
// holds what the dialog works on; either way the slot holds the DialogParams' own address, so
// that the Help button and ParamsOf find them alike in every editor dialog.
inline LPARAM InitValueFor(DialogParams* params) {
    return reinterpret_cast<LPARAM>(params);
}

// The parameters of a dialog that was opened with them.
inline DialogParams* ParamsOf(HWND dialog) {
    return InitValueOf<DialogParams>(dialog);
}
