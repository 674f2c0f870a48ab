// The sandbox's windows for a person at the display: the play window with its frame, status
// panel, menus and shortcuts, and the editor window with the object's preview.
#pragma once

#include "sandbox/session.h"

// Opens the play window on the session; with interactive set it runs the frame timer and the
// message loop until the window is closed, and gives the exit code.
HWND OpenPlayWindow(Session& session, bool interactive);
int RunInteractive(Session& session);
