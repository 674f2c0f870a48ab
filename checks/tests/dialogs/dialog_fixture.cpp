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

void ClickCentre(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const InputResult clicked = ClickAt(window, POINT{client.right / 2, client.bottom / 2});
    EXPECT_TRUE(clicked) << "a click on " << ClassOf(window) << " \"" << WindowText(window)
                         << "\": " << clicked.Why();
}

void ClickItem(HWND dialog, int id) {
    ClickCentre(Item(dialog, id));
}

void ClickRow(HWND dialog, int listId, int row, bool twice) {
    HWND list = Item(dialog, listId);
    RECT box{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&box));
    const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const InputResult clicked = ClickAt(list, centre, twice ? 2 : 1);
    EXPECT_TRUE(clicked) << "a click on row " << row << ": " << clicked.Why();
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
    InputResult typed = ClearFocusedEdit();
    if (typed) {
        typed = TypeText(text);
    }
    if (!typed) {
        ADD_FAILURE() << "typing \"" << text << "\": " << typed.Why();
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
    const InputResult clicked = ClickScrollBarPart(Item(dialog, id), part);
    EXPECT_TRUE(clicked) << "a click on a part of scroll bar " << id << ": " << clicked.Why();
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
