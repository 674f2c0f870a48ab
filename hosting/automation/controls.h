// Driving the system's common controls as a person would: the message boxes a dialog opens, the
// parts and the thumb of a scroll bar, and the tracking a dialog's bar sends while its thumb is
// dragged.
#pragma once

#include <string>

#include <windows.h>

#include "hiscore/win32/owned.h"
#include "hosting/automation/input_result.h"
#include "hosting/automation/window_waits.h"

// A dialog of the thread whose owner is the given window, with the caption (null: any caption).
HWND WaitForOwnedDialog(DWORD ui, HWND owner, const char* caption = nullptr);
// The text of a message box, without its caption and buttons.
std::string MessageText(HWND box);
// Waits for the message box over the dialog, gives its text and answers it with Enter.
std::string AnswerMessageBox(DWORD ui, HWND owner);

enum class ScrollPart { LineBack, PageBack, PageForward, LineForward };
// A click on the part of the scroll bar control.
InputResult ClickScrollBarPart(HWND bar, ScrollPart part);
// The thumb's centre in the bar's client coordinates, and the point at a thumb position.
POINT ThumbCentre(HWND bar);
POINT PointForPosition(HWND bar, int position);
// Lets a dragged thumb go at the point. Where the display pulled the pointer away right before
// the release, the bar let the thumb go there: it is dragged again from where it stands.
InputResult ReleaseThumbAt(HWND bar, POINT clientPoint);

// The thumb-tracking messages that a dialog's horizontal bar sends it during a drag, each with the
// point of the pointer message it came from and what the edit showed after it. A late pointer
// event of the display can pull the thumb back for a moment, so a value is read against the
// place it came from, never from the edit at some moment.
class ThumbTracking {
  public:
    ThumbTracking(HWND dialog, int editId);
    ~ThumbTracking();
    ThumbTracking(const ThumbTracking&) = delete;
    ThumbTracking& operator=(const ThumbTracking&) = delete;

    // Whether the dialog's thread is watched: false when no hook could be set on it.
    bool Watching() const { return static_cast<bool>(hook_); }

    struct Track {
        POINT at;
        std::string shown;
    };
    // What the edit showed after tracking at the point's place along the bar (anywhere across
    // it); waits until there was some.
    std::string ShownAt(HWND bar, POINT clientPoint) const;
    // The last tracking so far, its point in the bar's client coordinates.
    Track Last(HWND bar) const;
    // Every tracking so far, "x,y=text" in the bar's client coordinates, for a failure's message.
    std::string Trail(HWND bar) const;

  private:
    UniqueHook hook_;
};
