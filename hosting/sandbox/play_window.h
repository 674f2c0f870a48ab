// The play window for a person at the display: the frame with the object, the status panel, the
// menus and their shortcuts.
#pragma once

#include "hosting/sandbox/session.h"

// Opens the play window on the session; with interactive set it runs the frame timer and the
// message loop until the window is closed, and gives the exit code.
HWND OpenPlayWindow(Session& session, bool interactive);
int RunInteractive(Session& session);
