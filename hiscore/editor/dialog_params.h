// What the setup dialog hands on to the default scores dialog and from there to the name dialog.
#pragma once

#include "hiscore/editor/help.h"
#include "hiscore/host/records.h"
#include "hiscore/resources/dialog_ids.h"

// The setup dialog, the default scores dialog and the name dialog are all opened with the one
// DialogParams that CreateObject or SelectPopup built: the host sees that address as each
// dialog's init value, and the Help button finds the host's context in it alike in all three.
struct DialogParams {
    EditStructure* settings;
    HostContext* context;
};

// What those three dialogs share: their record, Cancel, which ends the dialog with 0, and the
// Help button.
struct EditorDialog {
    using Param = DialogParams;
    static constexpr INT_PTR kCancelResult = 0;
    static constexpr int kHelpId = IDC_DIALOG_HELP;
    static constexpr auto OnHelp = ShowDialogHelp;
};
