// What the setup dialog hands on to the default scores dialog and from there to the name dialog,
// and the slot in which each dialog keeps the value it was opened with.
#pragma once

#include "host/records.h"

struct DialogParams {
    EditStructure* settings;
    HostContext* context;
};

// The dialog's user data slot (DWL_USER).
inline void KeepInitValue(HWND dialog, LPARAM value) {
    SetWindowLongPtrA(dialog, DWLP_USER, value);
}

template <typename T> T* InitValueOf(HWND dialog) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The parameters of a dialog that was opened with them.
inline DialogParams* ParamsOf(HWND dialog) {
    return InitValueOf<DialogParams>(dialog);
}
