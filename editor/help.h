// The Help button of the editor's dialogs, and the messages they show the author.
#pragma once

#include "host/records.h"

// Asks the host to show the module's help.
void ShowModuleHelp(const HostContext* context);

// Shows a message of the module's string table in a box owned by the dialog: OK only, and no
// caption of its own, so that the platform's default caption shows.
void ShowModuleMessage(HWND dialog, int messageId);
