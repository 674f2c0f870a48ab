/*
 * Shows the working name of the chosen row in an edit field and writes it back on OK; the object's
 * settings change only when the default scores dialog is itself accepted.
 */
#include "hiscore/editor/name_dialog.h"

#include <cstring>

#include "hiscore/editor/editor_dialog.h"
#include "hiscore/editor/help.h"
#include "hiscore/editor/scores_state.h"
#include "hiscore/module/module_dialog.h"
#include "hiscore/resources/dialog_ids.h"

namespace {

constexpr int kNameScratchBytes = 128;

BOOL OnNameInitDialog(HWND dialog, DialogParams&) {
    SetDlgItemTextA(dialog, IDC_NAME_EDIT, NameTextOf(EditedName()).text);
    return TRUE;
}

void AcceptName(HWND dialog, DialogParams&) {
    char text[kNameScratchBytes] = {};
    GetDlgItemTextA(dialog, IDC_NAME_EDIT, text, kNameScratchBytes);
    // The field is read into more bytes than a name may take, so a long name is refused with a
    // message, not cut, and the dialog stays open.
    if (std::strlen(text) > static_cast<size_t>(kMaxNameChars)) {
        ShowModuleMessage(dialog, IDS_NAME_TOO_LONG);
        return;
    }
    std::memcpy(EditedName(), text, std::strlen(text) + 1);
    EndDialog(dialog, 1);
}

struct NameDialog : EditorDialog {
    static constexpr int kTemplateId = IDD_NAME;
    static constexpr auto OnInit = OnNameInitDialog;
    static constexpr auto OnOk = AcceptName;
};

} // namespace

int32_t RunNameDialog(HWND owner, DialogParams& params) {
    return RunModuleDialog<NameDialog>(owner, params);
}
