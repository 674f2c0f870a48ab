// The one way in which the module runs a dialog of its own through the host, keeps the value the
// dialog was opened with, and answers the messages that need a result.
#pragma once

#include <cstdint>

#include <windows.h>
#include <windowsx.h>

// Runs the module's dialog over the owner through HostDialogBox, with the arguments that the
// host fixes; the dialog finds the init value with InitValueOf. Gives the dialog's result.
int32_t RunModuleDialog(int dialogId, HWND owner, DLGPROC procedure, LPARAM initValue);

// The dialog's user data slot (DWL_USER), which keeps the init value from WM_INITDIALOG on.
inline void KeepInitValue(HWND dialog, LPARAM initValue) {
    SetWindowLongPtrA(dialog, DWLP_USER, initValue);
}

template <typename T> T* InitValueOf(HWND dialog) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The windowsx.h cracker for a message whose handler gives the dialog procedure's answer:
// SetDlgMsgResult returns it as the dialog manager expects it for that message. For
// WM_INITDIALOG that answer is whether the platform sets the focus.
#define HANDLE_DLGMSG(dialog, message, fn)                                                         \
    case (message):                                                                                \
        return SetDlgMsgResult((dialog), (message),                                                \
                               HANDLE_##message((dialog), (wParam), (lParam), (fn)))
