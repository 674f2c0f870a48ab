// What the setup dialog, the default scores dialog and the name dialog share as types on the
// dialog layer.
#pragma once

#include "hiscore/editor/dialog_params.h"
#include "hiscore/editor/help.h"
#include "hiscore/resources/dialog_ids.h"

// What those three dialogs share: their record, Cancel, which ends the dialog with 0, and the
// Help button.
struct EditorDialog {
    using Param = DialogParams;
    static constexpr INT_PTR kCancelResult = 0;
    static constexpr int kHelpId = IDC_DIALOG_HELP;
    static constexpr auto OnHelp = ShowDialogHelp;
};
