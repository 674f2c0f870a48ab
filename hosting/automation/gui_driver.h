// Driving windows as a person would: waiting for them with a bound, typing, clicking, pressing
// keys through the system's input queue, and the dialogs of a modal entry point from a thread of
// their own. Each input step returns once the thread of the window it went to has taken it (or
// the window closed on it), so that the next step sees its effect, and says why when it did not;
// no step sleeps for a guessed time.
#pragma once

#include "hosting/automation/dialog_driver.h"
#include "hosting/automation/input_result.h"
#include "hosting/automation/keyboard.h"
#include "hosting/automation/mouse.h"
#include "hosting/automation/window_waits.h"
