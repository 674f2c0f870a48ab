// The Help button of the editor's dialogs, and the messages they show the author.
#pragma once

#include <windows.h>

struct DialogParams;

// Asks the host to show the module's help: the Help button of every editor dialog, which finds
// the host's context in the dialog's DialogParams.
void ShowDialogHelp(HWND dialog, const DialogParams& params);

// Shows a message of the module's string table in a box owned by the dialog: OK only, and no
// caption of its own, so that the platform's default caption shows.
void ShowModuleMessage(HWND dialog, int messageId);
