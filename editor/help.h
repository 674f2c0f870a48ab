// The Help button of the editor's dialogs.
#pragma once

#include "host/records.h"

// Asks the host to show the module's help.
void ShowModuleHelp(const HostContext* context);
