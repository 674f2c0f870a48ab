// The editor view for a person at the display: the object's preview at its place and size, with
// its description, icon and cursor; its popup menu on the right button; arrow keys resize it.
#pragma once

#include "hosting/sandbox/session.h"

// Opens the view, owned by the window; when the window has it open already, brings it to the front.
void OpenEditorWindow(Session& session, HWND owner);
// Paints the window's open view again, after a command that may have changed the object.
void RepaintEditorWindow(HWND owner);
