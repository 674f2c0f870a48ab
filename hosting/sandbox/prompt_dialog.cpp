/*
 * Shows a modal one-line text prompt: a Prompt record carries title and text to the dialog's
 * handlers and brings the answer back to AskText.
 */
#include "hosting/sandbox/prompt_dialog.h"

#include "hiscore/win32/dialog_layer.h"
#include "hosting/sandbox/sandbox_ids.h"

namespace {

// Room for the answer and its terminating zero: GetDlgItemTextA cuts longer text to 255 bytes.
constexpr int kAnswerBytes = 256;

struct Prompt {
    std::string title;
    std::string text;
    bool answered = false;
};

BOOL OnPromptInitDialog(HWND dialog, const Prompt& prompt) {
    SetWindowTextA(dialog, prompt.title.c_str());
    SetDlgItemTextA(dialog, IDC_PROMPT_EDIT, prompt.text.c_str());
    return TRUE;
}

void OnPromptOk(HWND dialog, Prompt& prompt) {
    char text[kAnswerBytes] = {};
    GetDlgItemTextA(dialog, IDC_PROMPT_EDIT, text, sizeof text);
    prompt.text = text;
    // Set here alone, so a dialog that ends any other way leaves it false and the text as it was
    // offered.
    prompt.answered = true;
    EndDialog(dialog, IDOK);
}

struct PromptDialog {
    using Param = Prompt;
    static constexpr int kTemplateId = IDD_PROMPT;
    static constexpr INT_PTR kCancelResult = IDCANCEL;
    static constexpr auto OnInit = OnPromptInitDialog;
    static constexpr auto OnOk = OnPromptOk;
};

} // namespace

bool AskText(HWND owner, const std::string& title, std::string& text) {
    Prompt prompt{title, text, false};
    RunDialog<PromptDialog>(GetModuleHandleA(nullptr), owner, prompt);
    text = prompt.text;
    return prompt.answered;
}
