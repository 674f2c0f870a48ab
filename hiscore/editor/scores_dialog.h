// The default scores dialog, which opens the name dialog and the value dialog on its rows.
#pragma once

#include <cstdint>

#include "hiscore/editor/dialog_params.h"

// Runs the default scores dialog over the owner: 1 after OK, 0 after Cancel.
int32_t RunScoresDialog(HWND owner, DialogParams& params);
