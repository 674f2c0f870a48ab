// The name dialog, which edits the working name of the row chosen in the default scores dialog.
#pragma once

#include <cstdint>

#include "hiscore/editor/dialog_params.h"

// Runs the name dialog over the default scores dialog, opened with the same DialogParams:
// 1 after OK, 0 after Cancel.
int32_t RunNameDialog(HWND owner, DialogParams& params);
