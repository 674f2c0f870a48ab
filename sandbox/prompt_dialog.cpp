/*
 * Asks the user for a text in a modal dialog. AskText keeps a Prompt on its own stack and hands
 * its address to the dialog, whose handlers find it again through the dialog's user data. OK
 * copies the edit field into it before the dialog ends, and AskText reads it afterwards.
 */
#include "sandbox/prompt_dialog.h"

#include <windowsx.h>

#include "sandbox/sandbox_ids.h"

namespace {

constexpr int kAnswerBytes = 256;

struct Prompt {
    std::string title;
    std::string text;
    bool answered = false;
};

Prompt& PromptOf(HWND dialog) {
    return *reinterpret_cast<Prompt*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

BOOL OnPromptInitDialog(HWND dialog, HWND, LPARAM initParam) {
    // Must come first: PromptOf reads this slot.
    SetWindowLongPtrA(dialog, DWLP_USER, initParam);
    const Prompt& prompt = PromptOf(dialog);
    SetWindowTextA(dialog, prompt.title.c_str());
    SetDlgItemTextA(dialog, IDC_PROMPT_EDIT, prompt.text.c_str());
    return TRUE;
}

void OnPromptOk(HWND dialog) {
    char text[kAnswerBytes] = {};
    // Takes at most 255 bytes and the terminator; a longer answer is cut.
    GetDlgItemTextA(dialog, IDC_PROMPT_EDIT, text, sizeof text);
    Prompt& prompt = PromptOf(dialog);
    prompt.text = text;
    prompt.answered = true;
    EndDialog(dialog, IDOK);
}

void OnPromptCommand(HWND dialog, int id, HWND, UINT) {
    if (id == IDOK) {
        OnPromptOk(dialog);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    }
}

INT_PTR CALLBACK PromptDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        HANDLE_MSG(dialog, WM_INITDIALOG, OnPromptInitDialog);
        HANDLE_MSG(dialog, WM_COMMAND, OnPromptCommand);
    default:
        return FALSE;
    }
}

} // namespace

bool AskText(HWND owner, const std::string& title, std::string& text) {
    Prompt prompt{title, text, false};
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PROMPT), owner,
                    PromptDialogProc, reinterpret_cast<LPARAM>(&prompt));
    // Only OK changes prompt.text, so after Cancel the caller gets back the text it passed in.
    text = prompt.text;
    return prompt.answered;
}
