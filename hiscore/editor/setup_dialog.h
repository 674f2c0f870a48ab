// The setup dialog: count, name length, options, font and colour of one object.
#pragma once

#include <cstdint>

#include "hiscore/editor/dialog_params.h"

// Runs the setup dialog on the record, owned by the editor's window: -1 after OK, 0 after Cancel.
int32_t RunSetupDialog(DialogParams& params);
