// What the setup dialog hands on to the default scores dialog and from there to the name dialog.
#pragma once

#include "hiscore/host/records.h"

// The setup dialog, the default scores dialog and the name dialog are all opened with the one
// DialogParams that CreateObject or SelectPopup built: the host sees that address as each
// dialog's init value, and the Help button finds the host's context in it alike in all three.
struct DialogParams {
    EditStructure* settings;
    HostContext* context;
};
