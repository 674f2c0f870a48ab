/*
 * Answers message boxes and works scroll bars by keyboard and mouse, and reads back what they
 * show. A bar is measured anew for each step: its buttons, thumb and length give a place along it,
 * which becomes a client point to click or drag to. Letting go of the thumb is checked against
 * where the thumb then stands, and the drag is made again if it missed. While a ThumbTracking
 * lives, a hook on the dialog's thread logs the pointer and an edit's text for each thumb tracking
 * message; its readers search that log under the same lock, so it must exist before the drag
 * begins.
 */
#include "hosting/automation/controls.h"

#include <mutex>

#include <windowsx.h>

#include "hosting/automation/keyboard.h"
#include "hosting/automation/mouse.h"

namespace {

// The data is the address of the string to extend. Texts are joined in enumeration order with
// nothing between them; hidden or empty controls add nothing.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM data) {
    if (ClassOf(child) == "Static" && IsWindowVisible(child)) {
        const std::string text = WindowText(child);
        if (!text.empty()) {
            *reinterpret_cast<std::string*>(data) += text;
        }
    }
    return TRUE;
}

SCROLLBARINFO BarInfo(HWND bar) {
    // Asked of the control itself: the system's query answers zeros for another thread's bar.
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    SendMessageA(bar, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

bool Vertical(HWND bar) {
    return (GetWindowLongA(bar, GWL_STYLE) & SBS_VERT) != 0;
}

// A bar's parts as its own thread reports them, with its length along it and the line across
// its middle where it is clicked and dragged.
struct BarShape {
    // The thumb's edges and the button length in it are pixels along the bar, counted from its
    // start.
    SCROLLBARINFO info;
    bool vertical;
    int length;
    int across;

    // With length 200 and thickness 17, across is 8, so 50 along gives (50, 8) on a horizontal bar
    // and (8, 50) on a vertical one.
    POINT At(int along) const { return vertical ? POINT{across, along} : POINT{along, across}; }
};

BarShape ShapeOf(HWND bar) {
    RECT client{};
    GetClientRect(bar, &client);
    const bool vertical = Vertical(bar);
    return BarShape{BarInfo(bar), vertical, vertical ? client.bottom : client.right,
                    (vertical ? client.right : client.bottom) / 2};
}

// Whether the thumb stands under the point along the bar, or as near it as its track lets it, as
// it does where a drag that took it by its centre let it go.
bool ThumbUnder(HWND bar, POINT clientPoint) {
    const BarShape shape = ShapeOf(bar);
    const SCROLLBARINFO& info = shape.info;
    const int along = shape.vertical ? clientPoint.y : clientPoint.x;
    // With buttons of 17 and the thumb at 17 to 37, a point at 5 passes: the thumb cannot go
    // further back. The far end is judged likewise.
    return (along >= info.xyThumbTop || info.xyThumbTop <= info.dxyLineButton) &&
           (along <= info.xyThumbBottom || info.xyThumbBottom >= shape.length - info.dxyLineButton);
}

} // namespace

// A null caption accepts any dialog of that owner; #32770 is the system's window class for dialogs
// and message boxes.
HWND WaitForOwnedDialog(DWORD ui, HWND owner, const char* caption) {
    return WaitForWindow(ui, [&](HWND window) {
        return ClassOf(window) == "#32770" && GetWindow(window, GW_OWNER) == owner &&
               (caption == nullptr || WindowText(window) == caption);
    });
}

std::string MessageText(HWND box) {
    std::string text;
    EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

std::string AnswerMessageBox(DWORD ui, HWND owner) {
    HWND box = WaitForOwnedDialog(ui, owner);
    if (box == nullptr) {
        return "<no message box>";
    }
    // Read before the key is pressed, since the box and its texts are gone afterwards.
    const std::string text = MessageText(box) + " | " + WindowText(box);
    BringToFront(box);
    // Return presses the box's default button.
    PressKey(VK_RETURN);
    WaitForWindowGone(box);
    return text;
}

// Aims at the middle of the part. With length 200, buttons of 17 and the thumb at 60 to 80, the
// four cases give 8, 38, 131 and 191. A page part needs room between the thumb and that button.
InputResult ClickScrollBarPart(HWND bar, ScrollPart part) {
    const BarShape shape = ShapeOf(bar);
    const SCROLLBARINFO& info = shape.info;
    const int length = shape.length;
    int along = 0;
    switch (part) {
    case ScrollPart::LineBack:
        along = info.dxyLineButton / 2;
        break;
    case ScrollPart::PageBack:
        along = (info.dxyLineButton + info.xyThumbTop) / 2;
        break;
    case ScrollPart::PageForward:
        along = (info.xyThumbBottom + length - info.dxyLineButton) / 2;
        break;
    case ScrollPart::LineForward:
        along = length - info.dxyLineButton / 2 - 1;
        break;
    }
    return ClickAt(bar, shape.At(along));
}

POINT ThumbCentre(HWND bar) {
    const BarShape shape = ShapeOf(bar);
    return shape.At((shape.info.xyThumbTop + shape.info.xyThumbBottom) / 2);
}

// Gives where the thumb's centre belongs for a position. With range 0 to 100, length 200, buttons
// of 17 and a thumb of 20, the track is 146, so position 50 lies at 17 + 10 + 73 = 100. The range
// must not be empty, as it is the divisor.
POINT PointForPosition(HWND bar, int position) {
    SCROLLINFO range{};
    range.cbSize = sizeof range;
    range.fMask = SIF_RANGE;
    GetScrollInfo(bar, SB_CTL, &range);
    const BarShape shape = ShapeOf(bar);
    const SCROLLBARINFO& info = shape.info;
    const int thumb = info.xyThumbBottom - info.xyThumbTop;
    const int track = shape.length - 2 * info.dxyLineButton - thumb;
    return shape.At(info.dxyLineButton + thumb / 2 +
                    MulDiv(track, position - range.nMin, range.nMax - range.nMin));
}

// Expects the thumb to be held already, with the pointer at the point.
InputResult ReleaseThumbAt(HWND bar, POINT clientPoint) {
    constexpr int kDragTries = 3;
    for (int tries = 1;; ++tries) {
        bool pulledAway = false;
        if (InputResult released = MouseUp(bar, clientPoint, &pulledAway); !released) {
            return released;
        }
        if (!pulledAway && ThumbUnder(bar, clientPoint)) {
            return InputResult::Done();
        }
        // Checked before the thumb is taken again, so that giving up starts no new drag.
        if (tries == kDragTries) {
            return InputResult::Failed("the thumb was not let go at the point in " +
                                       std::to_string(kDragTries) + " drags");
        }
        // The centre is asked anew, because the last release may have left the thumb anywhere on
        // its track.
        if (InputResult pressed = MouseDown(bar, ThumbCentre(bar)); !pressed) {
            return pressed;
        }
        if (InputResult moved = MouseMove(bar, clientPoint); !moved) {
            return moved;
        }
    }
}

namespace {

// The hook runs on the dialog's thread; one drag is watched at a time.
struct TrackLog {
    // Guards the fields below, which the hook uses on the dialog's thread and the ThumbTracking
    // methods on their caller's.
    std::mutex lock;
    HWND dialog = nullptr;
    int editId = 0;
    std::vector<ThumbTracking::Track> tracks;
};
TrackLog trackLog;

// This kind of hook runs after the window procedure has returned, so the edit already shows what
// the dialog made of the tracking.
LRESULT CALLBACK NoteTracking(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_HSCROLL && LOWORD(sent->wParam) == SB_THUMBTRACK) {
        std::lock_guard<std::mutex> guard(trackLog.lock);
        if (sent->hwnd == trackLog.dialog) {
            // The bar tracks the pointer message that its loop took last.
            const DWORD at = GetMessagePos();
            // Kept in screen coordinates, as the message position gives them; the readers convert
            // them to the bar's own.
            trackLog.tracks.push_back(
                ThumbTracking::Track{POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)},
                                     WindowText(GetDlgItem(sent->hwnd, trackLog.editId))});
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

ThumbTracking::ThumbTracking(HWND dialog, int editId) {
    {
        std::lock_guard<std::mutex> guard(trackLog.lock);
        trackLog.dialog = dialog;
        trackLog.editId = editId;
        trackLog.tracks.clear();
    }
    // Set after the log is prepared, so that the first call finds its dialog. A null module
    // requires the dialog's thread to belong to this process.
    hook_.reset(SetWindowsHookExA(WH_CALLWNDPROCRET, NoteTracking, nullptr,
                                  GetWindowThreadProcessId(dialog, nullptr)));
}

ThumbTracking::~ThumbTracking() {
    // Unhooked first; a call still under way then meets a null dialog and logs nothing.
    hook_.reset();
    std::lock_guard<std::mutex> guard(trackLog.lock);
    trackLog.dialog = nullptr;
}

std::string ThumbTracking::ShownAt(HWND bar, POINT clientPoint) const {
    RECT client{};
    GetClientRect(bar, &client);
    const bool vertical = Vertical(bar);
    // The bar tracks the pointer's place along it alone, and sends nothing for a move that keeps
    // that place: a move across the bar, such as the pointer sent again from a pixel beside the
    // point, leaves the tracking that the place had last.
    const auto samePlace = [&](POINT at) {
        ScreenToClient(bar, &at);
        return vertical ? at.y == clientPoint.y && at.x >= client.left && at.x < client.right
                        : at.x == clientPoint.x && at.y >= client.top && at.y < client.bottom;
    };
    std::string shown = "<no tracking there>";
    WaitUntil([&] {
        // Locked anew for each try, so that the hook can add tracks between tries.
        std::lock_guard<std::mutex> guard(trackLog.lock);
        for (const Track& track : trackLog.tracks) {
            if (samePlace(track.at)) {
                shown = track.shown;
                return true;
            }
        }
        return false;
    });
    return shown;
}

ThumbTracking::Track ThumbTracking::Last(HWND bar) const {
    std::lock_guard<std::mutex> guard(trackLog.lock);
    if (trackLog.tracks.empty()) {
        return Track{POINT{-1, -1}, "<no tracking>"};
    }
    Track last = trackLog.tracks.back();
    ScreenToClient(bar, &last.at);
    return last;
}

// Oldest first, in the bar's client coordinates, such as "40,8=12 41,8=13".
std::string ThumbTracking::Trail(HWND bar) const {
    std::lock_guard<std::mutex> guard(trackLog.lock);
    std::string trail;
    for (Track track : trackLog.tracks) {
        ScreenToClient(bar, &track.at);
        trail += (trail.empty() ? "" : " ") + std::to_string(track.at.x) + "," +
                 std::to_string(track.at.y) + "=" + track.shown;
    }
    return trail.empty() ? "<no tracking>" : trail;
}
