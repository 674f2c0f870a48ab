// A dialog as a type: the record it is opened with and the handlers of its messages. One
// procedure per type keeps that record on the dialog and hands it to each handler as its own
// type, so that no handler finds its parameters by convention or by a cast. Knows Win32 alone:
// whoever runs a dialog passes DialogProcedure<Dialog> and InitValueFor(param) to the call that
// opens it (the module's RunModuleDialog, or RunDialog below for a program's own dialogs).
//
// A dialog type has, as static members (a function or a pointer to one):
//   using Param = ...;                    the record that the dialog is opened with
//   kTemplateId                           the number of its dialog template
//   BOOL OnInit(HWND, Param&)             WM_INITDIALOG: whether the platform sets the focus
// and whichever of these it takes:
//   OnOk(HWND, Param&)                    the IDOK command
//   kCancelResult                         IDCANCEL ends the dialog with it; without one the
//                                         dialog has no Cancel
//   kHelpId, OnHelp(HWND, Param&)         the command of the Help button
//   OnCommand(HWND, Param&, int id, HWND control, UINT code)
//                                         every other command
//   void OnHScroll(HWND, Param&, HWND control, UINT code, int position), and OnVScroll
// A command handler that gives a BOOL gives the procedure's answer; one that gives nothing is
// answered FALSE, as windowsx.h answers the handlers it cracks for. A message that the type has
// no handler for is answered FALSE and left to the dialog manager, as is every message before
// WM_INITDIALOG, which has no record to go with it yet.
#pragma once

#include <type_traits>

#include <windows.h>
#include <windowsx.h>

// What the dialog is opened with: the record's address, as the dialog's WM_INITDIALOG gets it.
template <typename Param> LPARAM InitValueFor(Param& param) {
    return reinterpret_cast<LPARAM>(&param);
}

namespace dialog_layer {

template <typename Dialog> using Param = typename Dialog::Param;

template <typename Dialog>
concept TakesOk = requires(HWND dialog, Param<Dialog>& param) {
    Dialog::OnOk(dialog, param);
};

template <typename Dialog>
concept TakesCancel = requires {
    Dialog::kCancelResult;
};

template <typename Dialog>
concept TakesHelp = requires(HWND dialog, Param<Dialog>& param) {
    Dialog::kHelpId;
    Dialog::OnHelp(dialog, param);
};

template <typename Dialog>
concept TakesCommands = requires(HWND dialog, Param<Dialog>& param, HWND control) {
    Dialog::OnCommand(dialog, param, 0, control, 0u);
};

template <typename Dialog>
concept TakesHScroll = requires(HWND dialog, Param<Dialog>& param, HWND control) {
    Dialog::OnHScroll(dialog, param, control, 0u, 0);
};

template <typename Dialog>
concept TakesVScroll = requires(HWND dialog, Param<Dialog>& param, HWND control) {
    Dialog::OnVScroll(dialog, param, control, 0u, 0);
};

// The user data slot (DWLP_USER) keeps the record from WM_INITDIALOG on; before that it holds
// none. One copy serves every dialog type's procedure, where the compiler would repeat it in
// each; KeptParam gives the record its type.
[[gnu::noinline]] inline LONG_PTR KeptRecord(HWND dialog, UINT message, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    }
    return GetWindowLongPtrA(dialog, DWLP_USER);
}

template <typename Dialog> Param<Dialog>* KeptParam(HWND dialog, UINT message, LPARAM lParam) {
    return reinterpret_cast<Param<Dialog>*>(KeptRecord(dialog, message, lParam));
}

template <typename Handle> BOOL AnswerOf(Handle handle) {
    if constexpr (std::is_void_v<decltype(handle())>) {
        handle();
        return FALSE;
    } else {
        return handle();
    }
}

template <typename Dialog>
INT_PTR RouteInit(HWND dialog, Param<Dialog>& param, WPARAM wParam, LPARAM lParam) {
    const auto onInit = [&param](HWND window, HWND, LPARAM) {
        return Dialog::OnInit(window, param);
    };
    return SetDlgMsgResult(dialog, WM_INITDIALOG,
                           HANDLE_WM_INITDIALOG(dialog, wParam, lParam, onInit));
}

template <typename Dialog>
BOOL RouteCommand(HWND dialog, Param<Dialog>& param, int id, HWND control, UINT code) {
    if constexpr (TakesOk<Dialog>) {
        if (id == IDOK) {
            return AnswerOf([&] { return Dialog::OnOk(dialog, param); });
        }
    }
    if constexpr (TakesCancel<Dialog>) {
        if (id == IDCANCEL) {
            EndDialog(dialog, Dialog::kCancelResult);
            return FALSE;
        }
    }
    if constexpr (TakesHelp<Dialog>) {
        if (id == Dialog::kHelpId) {
            return AnswerOf([&] { return Dialog::OnHelp(dialog, param); });
        }
    }
    if constexpr (TakesCommands<Dialog>) {
        return AnswerOf([&] { return Dialog::OnCommand(dialog, param, id, control, code); });
    }
    return FALSE;
}

template <typename Dialog>
INT_PTR RouteHScroll(HWND dialog, Param<Dialog>& param, WPARAM wParam, LPARAM lParam) {
    if constexpr (TakesHScroll<Dialog>) {
        const auto onHScroll = [&param](HWND window, HWND control, UINT code, int position) {
            Dialog::OnHScroll(window, param, control, code, position);
        };
        return HANDLE_WM_HSCROLL(dialog, wParam, lParam, onHScroll);
    }
    return FALSE;
}

template <typename Dialog>
INT_PTR RouteVScroll(HWND dialog, Param<Dialog>& param, WPARAM wParam, LPARAM lParam) {
    if constexpr (TakesVScroll<Dialog>) {
        const auto onVScroll = [&param](HWND window, HWND control, UINT code, int position) {
            Dialog::OnVScroll(window, param, control, code, position);
        };
        return HANDLE_WM_VSCROLL(dialog, wParam, lParam, onVScroll);
    }
    return FALSE;
}

} // namespace dialog_layer

// The dialog procedure of a dialog type.
template <typename Dialog>
INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace dialog_layer;
    Param<Dialog>* param = KeptParam<Dialog>(dialog, message, lParam);
    if (param == nullptr) {
        return FALSE;
    }
    switch (message) {
    case WM_INITDIALOG:
        return RouteInit<Dialog>(dialog, *param, wParam, lParam);
    case WM_COMMAND:
        return RouteCommand<Dialog>(dialog, *param, GET_WM_COMMAND_ID(wParam, lParam),
                                    GET_WM_COMMAND_HWND(wParam, lParam),
                                    GET_WM_COMMAND_CMD(wParam, lParam));
    case WM_HSCROLL:
        return RouteHScroll<Dialog>(dialog, *param, wParam, lParam);
    case WM_VSCROLL:
        return RouteVScroll<Dialog>(dialog, *param, wParam, lParam);
    default:
        return FALSE;
    }
}

// Runs a dialog of the program's own resources over the owner with DialogBoxParam; gives the
// dialog's result.
template <typename Dialog>
INT_PTR RunDialog(HINSTANCE instance, HWND owner, dialog_layer::Param<Dialog>& param) {
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(Dialog::kTemplateId), owner,
                           DialogProcedure<Dialog>, InitValueFor(param));
}
