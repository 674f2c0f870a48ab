// The setup dialog: count, name length, options, font and colour of one object.
#pragma once

#include <cstdint>

#include <windows.h>

#include "editor/dialog_params.h"

INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the system font chooser on a record whose lpLogFont points at a HostFont; gives the
// chooser's result.
BOOL ChooseHostFont(CHOOSEFONTA* chooser);

// Runs the setup dialog on the record, owned by the editor's window: -1 after OK, 0 after Cancel.
int32_t RunSetupDialog(DialogParams* params);
