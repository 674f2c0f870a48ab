// The control-by-control check of a window's picture.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "hosting/automation/picture.h"

// What the picture of the window shows of its visible controls, in their order (the tab order
// of a dialog): for a control with a text, the text where the picture shows it at the control's
// place in the control's font; for a list box, the text of each visible item so; for a control
// without a text, its class in brackets ("[ScrollBar]") where anything is drawn at its place.
// Whatever the picture does not show is "missing: " and the control's class and text.
std::vector<std::string> ShownControls(HWND window, const Pixels& picture);
