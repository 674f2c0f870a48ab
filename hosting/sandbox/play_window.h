// The play window for a person at the display: the frame with the object, the status panel, the
// menus and their shortcuts.
#pragma once

#include "hosting/sandbox/session.h"

// Opens the play window on the session; with interactive set it runs the frame timer.
HWND OpenPlayWindow(Session& session, bool interactive);
// Opens it interactively, its frames paused or not, and runs the message loop until the window is
// closed; gives the exit code.
int RunInteractive(Session& session, bool paused);
