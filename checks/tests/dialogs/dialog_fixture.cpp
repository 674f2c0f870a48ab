#include "checks/tests/dialogs/dialog_fixture.h"

#include <mutex>
#include <ostream>
#include <windowsx.h>

bool operator==(const ScrollState& a, const ScrollState& b) {
    return a.minimum == b.minimum && a.maximum == b.maximum && a.position == b.position &&
           a.enabled == b.enabled;
}

std::ostream& operator<<(std::ostream& out, const ScrollState& state) {
    return out << "{" << state.minimum << ".." << state.maximum << " at " << state.position
               << (state.enabled ? "" : ", disabled") << "}";
}

HWND Item(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

std::string ItemText(HWND dialog, int id) {
    return WindowText(Item(dialog, id));
}

ScrollState ScrollOf(HWND dialog, int id) {
    HWND bar = Item(dialog, id);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    GetScrollInfo(bar, SB_CTL, &info);
    return ScrollState{info.nMin, info.nMax, info.nPos, IsWindowEnabled(bar) != FALSE};
}

bool Checked(HWND dialog, int id) {
    return SendMessageA(Item(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::vector<std::string> ListRows(HWND dialog, int id) {
    HWND list = Item(dialog, id);
    std::vector<std::string> rows;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        char text[256] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        rows.emplace_back(text);
    }
    return rows;
}

int ListTop(HWND dialog, int id) {
    return static_cast<int>(SendMessageA(Item(dialog, id), LB_GETTOPINDEX, 0, 0));
}

int ListSelection(HWND dialog, int id) {
    return static_cast<int>(SendMessageA(Item(dialog, id), LB_GETCURSEL, 0, 0));
}

// What the item showed when the wait ended: a late pointer event of the display may change it
// again right after (a drag's thumb pulled back for a moment), so it is not read a second time.
std::string WaitForItemText(HWND dialog, int id, const std::string& wanted) {
    std::string shown;
    WaitUntil([&] { return (shown = ItemText(dialog, id)) == wanted; });
    return shown;
}

HWND WaitForOwnedDialog(DWORD ui, HWND owner, const char* caption) {
    return WaitForWindow(ui, [&](HWND window) {
        return ClassOf(window) == "#32770" && GetWindow(window, GW_OWNER) == owner &&
               (caption == nullptr || WindowText(window) == caption);
    });
}

namespace {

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

} // namespace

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
    const std::string text = MessageText(box) + " | " + WindowText(box);
    BringToFront(box);
    PressKey(VK_RETURN);
    WaitForWindowGone(box);
    return text;
}

void ClickCentre(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_TRUE(ClickAt(window, POINT{client.right / 2, client.bottom / 2}))
        << "a click on " << ClassOf(window) << " \"" << WindowText(window)
        << "\": " << LastInputFailure();
}

void ClickItem(HWND dialog, int id) {
    ClickCentre(Item(dialog, id));
}

void ClickRow(HWND dialog, int listId, int row, bool twice) {
    HWND list = Item(dialog, listId);
    RECT box{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&box));
    const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    EXPECT_TRUE(ClickAt(list, centre, twice ? 2 : 1))
        << "a click on row " << row << ": " << LastInputFailure();
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

namespace {

// Clicks the edit box, clears it and types the text; false when a step was not taken. Each key
// step returns once the dialog's thread has handled its keys, so that the edit then shows all it
// took of them: a full edit box is seen at once, without waiting for text that cannot come.
bool TypeKeysInto(HWND dialog, int id, const char* text) {
    HWND edit = Item(dialog, id);
    ClickCentre(edit);
    if (!WaitUntil([&] { return FocusOf(dialog) == edit; })) {
        return false;
    }
    if (!ClearFocusedEdit() || !TypeText(text)) {
        ADD_FAILURE() << "typing \"" << text << "\": " << LastInputFailure();
        return false;
    }
    return true;
}

} // namespace

bool TypeInto(HWND dialog, int id, const char* text) {
    return TypeKeysInto(dialog, id, text) && ItemText(dialog, id) == text;
}

bool TypeOrFill(HWND dialog, int id, const char* text) {
    if (!TypeKeysInto(dialog, id, text)) {
        return false;
    }
    const std::string shown = ItemText(dialog, id);
    const std::string wanted(text);
    if (shown == wanted) {
        return true;
    }
    if (shown.empty() || wanted.compare(0, shown.size(), shown) != 0) {
        return false;
    }
    // The edit was full: the platform's stand-in for the template's font is wider than the
    // original, so the rest goes in as the original's narrower digits would have let it.
    SetWindowTextA(Item(dialog, id), text);
    return ItemText(dialog, id) == wanted;
}

void ClickScrollPart(HWND dialog, int id, ScrollPart part) {
    HWND bar = Item(dialog, id);
    RECT client{};
    GetClientRect(bar, &client);
    const SCROLLBARINFO info = BarInfo(bar);
    const bool vertical = Vertical(bar);
    const int length = vertical ? client.bottom : client.right;
    const int across = (vertical ? client.right : client.bottom) / 2;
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
    EXPECT_TRUE(ClickAt(bar, vertical ? POINT{across, along} : POINT{along, across}))
        << "a click on a part of scroll bar " << id;
}

POINT ThumbCentre(HWND bar) {
    RECT client{};
    GetClientRect(bar, &client);
    const SCROLLBARINFO info = BarInfo(bar);
    const int along = (info.xyThumbTop + info.xyThumbBottom) / 2;
    return Vertical(bar) ? POINT{client.right / 2, along} : POINT{along, client.bottom / 2};
}

POINT PointForPosition(HWND bar, int position) {
    RECT client{};
    GetClientRect(bar, &client);
    SCROLLINFO range{};
    range.cbSize = sizeof range;
    range.fMask = SIF_RANGE;
    GetScrollInfo(bar, SB_CTL, &range);
    const SCROLLBARINFO info = BarInfo(bar);
    const bool vertical = Vertical(bar);
    const int length = vertical ? client.bottom : client.right;
    const int thumb = info.xyThumbBottom - info.xyThumbTop;
    const int track = length - 2 * info.dxyLineButton - thumb;
    const int along = info.dxyLineButton + thumb / 2 +
                      MulDiv(track, position - range.nMin, range.nMax - range.nMin);
    return vertical ? POINT{client.right / 2, along} : POINT{along, client.bottom / 2};
}

namespace {

// The hook runs on the dialog's thread; one drag is watched at a time.
struct TrackLog {
    std::mutex lock;
    HWND dialog = nullptr;
    int editId = 0;
    std::vector<ThumbTracking::Track> tracks;
};
TrackLog trackLog;

LRESULT CALLBACK NoteTracking(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_HSCROLL && LOWORD(sent->wParam) == SB_THUMBTRACK) {
        std::lock_guard<std::mutex> guard(trackLog.lock);
        if (sent->hwnd == trackLog.dialog) {
            // The bar tracks the pointer message that its loop took last.
            const DWORD at = GetMessagePos();
            trackLog.tracks.push_back(ThumbTracking::Track{
                POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)}, ItemText(sent->hwnd, trackLog.editId)});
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
    hook_.reset(SetWindowsHookExA(WH_CALLWNDPROCRET, NoteTracking, nullptr,
                                  GetWindowThreadProcessId(dialog, nullptr)));
    EXPECT_TRUE(hook_) << "no watch on the dialog's thread";
}

ThumbTracking::~ThumbTracking() {
    hook_.reset();
    std::lock_guard<std::mutex> guard(trackLog.lock);
    trackLog.dialog = nullptr;
}

std::string ThumbTracking::ShownAt(HWND bar, POINT clientPoint) const {
    ClientToScreen(bar, &clientPoint);
    std::string shown = "<no tracking there>";
    WaitUntil([&] {
        std::lock_guard<std::mutex> guard(trackLog.lock);
        for (const Track& track : trackLog.tracks) {
            if (track.at.x == clientPoint.x && track.at.y == clientPoint.y) {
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

void SavePicture(HWND window, const char* name) {
    EXPECT_TRUE(SaveWindowPng(window, PicturePath(name))) << name;
}

void DialogTest::SetUp() {
    ModuleTest::SetUp();
    // The editor's own window, which owns the setup dialog.
    editor = CreateWindowExA(0, "STATIC", "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                             600, nullptr, nullptr, nullptr, nullptr);
    host.context->editorWindow = editor;
}

void DialogTest::TearDown() {
    DestroyWindow(editor);
    ModuleTest::TearDown();
}

uint32_t DialogTest::CreateObjectDriven(const std::function<void(DWORD)>& driver) {
    auto createObject = module.Get<entry::CreateObject>();
    uint32_t result = 0xdeadbeef;
    {
        DialogDriver driving(driver);
        result = createObject(host.context, 0, host.settings);
    }
    return result;
}

uint32_t DialogTest::SelectPopupDriven(uint32_t command, const std::function<void(DWORD)>& driver) {
    auto selectPopup = module.Get<entry::SelectPopup>();
    uint32_t result = 0xdeadbeef;
    {
        DialogDriver driving(driver);
        result = selectPopup(host.context, command, 0, 0, host.settings, 0, 0);
    }
    return result;
}

HWND DialogTest::WaitForSetup(DWORD ui) {
    HWND setup = WaitForOwnedDialog(ui, editor, kSetupCaption);
    if (setup != nullptr) {
        BringToFront(setup);
    }
    return setup;
}

HWND DialogTest::OpenScores(DWORD ui, HWND setup) {
    ClickItem(setup, IDC_SETUP_SCORES);
    HWND scores = WaitForOwnedDialog(ui, setup, kSetupCaption);
    if (scores != nullptr) {
        BringToFront(scores);
    }
    return scores;
}

std::vector<uint8_t> DialogTest::Bytes() const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(host.settings);
    return std::vector<uint8_t>(bytes, bytes + sizeof(EditStructure));
}
