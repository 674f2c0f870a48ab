/*
 * Drives the sandbox's two windows over one borrowed Session: a play window that shows the
 * run-time frame beside a status panel, and an editor window that previews the object.
 * OpenPlayWindow must put the session into the shared WindowState before any window exists, since
 * the window procedures reach it only there. Menu picks and shortcut keys both arrive as
 * WM_COMMAND and meet in OnCommand, which acts on the session's play or editor side and then marks
 * the windows for repainting. Parameters and scores are asked for through a modal dialog whose
 * template is built in memory. When interactive, a timer advances the frames, and closing the play
 * window ends the message loop.
 */
#include "sandbox/windows.h"

#include <cstring>
#include <string>
#include <vector>

#include "automation/picture.h"
#include "module/owned.h"

namespace {

constexpr int kPanelWidth = 320;
constexpr UINT kFrameTimer = 1;
// A nominal 50 ticks a second. Windows merges WM_TIMER messages that pile up, so a slow frame
// lowers the rate and leaves no backlog.
constexpr UINT kFrameMs = 20;
constexpr int kPromptEdit = 100;
constexpr int kEditorLeft = 40;
constexpr int kEditorTop = 40;

// The numbered groups must stay consecutive and in player order, because OnCommand gets the player
// by subtraction: kScore3 - kScore1 + 1 is 3. WM_COMMAND carries the id in 16 bits, so all values
// must stay below 65536.
enum Command : WORD {
    kCreate = 40001,
    kDestroy,
    kReload,
    kPicture,
    kExit,
    kPlayers1,
    kPlayers2,
    kPlayers3,
    kPlayers4,
    kScore1,
    kScore2,
    kScore3,
    kScore4,
    kAdd1,
    kAdd2,
    kAdd3,
    kAdd4,
    kOpenEditor,
    kNewObject,
    kSetup,
    kPrintMenus,
    kCheckAgain,
    // OnCommand accepts ten ids from here, 41000 to 41009, so only action codes 0 to 9 can be
    // fired through the fallback menu.
    kFallbackAction = 41000, // + code when the module offers no action menu
};
// Ids in this range belong to the module's own action menu and are turned into action codes by the
// module. The host's ids start at 40001, so the two cannot be confused.
constexpr WORD kModuleActionFirst = 25000;
constexpr WORD kModuleActionLast = 25999;

// Everything the windows share, in one place.
struct WindowState {
    // Borrowed, not owned: the session must outlive both windows, whose procedures use it without
    // a null check.
    Session* session = nullptr;
    HWND play = nullptr;
    // Null while no editor window is open. EditorProc clears it on WM_DESTROY, which lets
    // OpenEditorWindow create a new one.
    HWND editor = nullptr;
    HACCEL accelerators = nullptr;
    // Decides whether closing the play window posts WM_QUIT. Without a message loop of ours, that
    // message would stay behind for whichever loop the thread runs next.
    bool interactive = false;
    int pictures = 0;
};
WindowState& State() {
    static WindowState state;
    return state;
}

// A one-line question as a small dialog built in memory.
struct Prompt {
    // The text goes both ways: it fills the edit field at the start and holds the answer after OK.
    // Cancel leaves it and the answered flag as they were.
    std::string title;
    std::string text;
    bool answered = false;
};

// Pads with zeros to the next multiple of four, because a dialog template must start each control
// on a DWORD boundary. A size of 50 grows to 52, and 24 stays 24.
void Align(std::vector<uint8_t>& bytes) {
    while (bytes.size() % 4 != 0) {
        bytes.push_back(0);
    }
}
// Writes the low byte first, as Windows expects: 0x0081 becomes 81 00.
void Word(std::vector<uint8_t>& bytes, uint16_t w) {
    bytes.push_back(static_cast<uint8_t>(w & 0xff));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
}
// Dialog templates hold UTF-16 even for the A functions, so each byte becomes one 16-bit unit,
// followed by a zero terminator. Going through unsigned char stops sign extension: byte 0xE9
// becomes 0x00E9 and not 0xFFE9.
void Wide(std::vector<uint8_t>& bytes, const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        Word(bytes, static_cast<unsigned char>(*c));
    }
    Word(bytes, 0);
}
// Appends one control: aligned header, class, caption, then a zero word for no creation data. In
// Ask the 18-byte dialog header and three words end at 24, where the edit field starts; its 26
// bytes end at 50, so the OK button is moved up to 52.
void Item(std::vector<uint8_t>& bytes, DWORD style, short x, short y, short cx, short cy, WORD id,
          WORD atom, const char* text) {
    Align(bytes);
    DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
    const auto* raw = reinterpret_cast<const uint8_t*>(&item);
    bytes.insert(bytes.end(), raw, raw + sizeof item);
    // The 0xffff marks the next word as a predefined class atom; without it the class would be
    // read as a name string.
    Word(bytes, 0xffff);
    Word(bytes, atom);
    Wide(bytes, text);
    Word(bytes, 0);
}

INT_PTR CALLBACK PromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Still null for messages that come before WM_INITDIALOG, so only the cases below that follow
    // it may use the pointer.
    Prompt* prompt = reinterpret_cast<Prompt*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        prompt = reinterpret_cast<Prompt*>(lParam);
        SetWindowTextA(dialog, prompt->title.c_str());
        SetDlgItemTextA(dialog, kPromptEdit, prompt->text.c_str());
        // TRUE lets the dialog manager set the focus to the first tab stop, which is the edit
        // field.
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // Room for 255 characters and the terminator; a longer answer is cut there.
            char text[256] = {};
            GetDlgItemTextA(dialog, kPromptEdit, text, sizeof text);
            prompt->text = text;
            prompt->answered = true;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        // Escape and the caption's close box arrive here too, as the dialog manager turns both
        // into IDCANCEL.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Gives true only when the person presses OK; Cancel, or a dialog that could not be created, gives
// false and leaves text with the value it came in with.
bool Ask(HWND owner, const std::string& title, std::string& text) {
    std::vector<uint8_t> bytes;
    // The 3 is the number of controls and must match the Item calls below. Positions and sizes are
    // in dialog units, not pixels.
    DLGTEMPLATE dialog{
        DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 3, 0, 0, 220, 50};
    const auto* raw = reinterpret_cast<const uint8_t*>(&dialog);
    bytes.insert(bytes.end(), raw, raw + sizeof dialog);
    Word(bytes, 0); // no menu
    Word(bytes, 0); // the dialog class
    Wide(bytes, "");
    // 0x0081 is the predefined atom for an edit control, and 0x0080 below is the one for a button.
    Item(bytes, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 8, 8, 204, 14, kPromptEdit, 0x0081, "");
    Item(bytes, BS_DEFPUSHBUTTON | WS_TABSTOP, 106, 30, 50, 14, IDOK, 0x0080, "OK");
    Item(bytes, BS_PUSHBUTTON | WS_TABSTOP, 162, 30, 50, 14, IDCANCEL, 0x0080, "Cancel");
    Align(bytes);
    Prompt prompt{title, text, false};
    // The call is modal and returns only once the dialog has closed, so the local prompt and
    // template bytes stay alive for as long as PromptProc needs them.
    DialogBoxIndirectParamA(GetModuleHandleA(nullptr),
                            reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), owner, PromptProc,
                            reinterpret_cast<LPARAM>(&prompt));
    text = prompt.text;
    return prompt.answered;
}

const char* KindPrompt(uint16_t kind) {
    switch (kind) {
    case kPlayerParameter:
        return "player number (1 to 4)";
    case kPlaceParameter:
        return "place x,y";
    case kTextParameter:
        return "text";
    default:
        return "number";
    }
}

// Asks for each parameter of an action, under the module's own title when it gives one.
void FireWithParameters(HWND owner, int code) {
    Session& session = *State().session;
    ModuleBinding& module = session.Module();
    const ActionName* action = nullptr;
    // Looks up the built-in description of the action. No match leaves the pointer null, and the
    // kinds then stay zero unless the module supplies them.
    for (const ActionName& candidate : ActionNames()) {
        if (candidate.code == code) {
            action = &candidate;
        }
    }
    // Zero means the slot takes no parameter: it is not asked for, and its argument goes out as
    // default-constructed.
    uint16_t kinds[2] = {0, 0};
    // What the module itself says about its parameters wins over the built-in table, which is used
    // only when the entry point is absent.
    if (module.Has(entry::kGetActionInfos)) {
        const EventInfo* info =
            module.Get<entry::EventInfos>(entry::kGetActionInfos)(0, static_cast<uint32_t>(code));
        kinds[0] = info->parameterKinds[0];
        kinds[1] = info->parameterKinds[1];
    } else if (action != nullptr) {
        kinds[0] = action->kinds[0];
        kinds[1] = action->kinds[1];
    }
    EventArgument arguments[2];
    for (int k = 0; k < 2; ++k) {
        if (kinds[k] == 0) {
            continue;
        }
        // Starts empty, so a module without titles, or one that writes nothing, gets the word
        // Parameter. With the title Score and a numeric kind, the question reads "Score (number)".
        char title[256] = {};
        if (module.Has(entry::kGetActionTitle)) {
            module.Get<entry::EventTitle>(entry::kGetActionTitle)(
                0, static_cast<uint32_t>(code), static_cast<uint32_t>(k), title, sizeof title);
        }
        std::string text;
        const std::string question =
            std::string(title[0] != '\0' ? title : "Parameter") + " (" + KindPrompt(kinds[k]) + ")";
        // Cancelling either question drops the whole action, even when the first was already
        // answered; the module is never called with half its arguments.
        if (!Ask(owner, question, text)) {
            return;
        }
        // The kind picks how the answer is read: 45 keeps it as text, 16 has ParsePlace put a
        // place into the number, and any other nonzero kind is read as a plain number.
        if (kinds[k] == 45) {
            arguments[k].isText = true;
            arguments[k].text = text;
        } else if (kinds[k] == 16) {
            ParsePlace(text, arguments[k].number);
        } else {
            int64_t value = 0;
            // The range covers both signed and unsigned 32-bit values. The cast below keeps the
            // bit pattern, so -1 is passed on as 4294967295.
            ParseNumber(text, -2147483648LL, 4294967295LL, value);
            arguments[k].number = static_cast<uint32_t>(value);
        }
    }
    session.Play().FireAction(code, arguments[0], arguments[1]);
}

HMENU BuildActionMenu(Session& session) {
    ModuleBinding& module = session.Module();
    // Both entry points are needed: the module's menu has ids of its own, which OnCommand can turn
    // into action codes only through the module. If either is absent, or the menu is null, the
    // host builds its own.
    if (module.Has(entry::kGetActionMenu) && module.Has(entry::kGetActionCodeFromMenu)) {
        HMENU menu = module.Get<entry::EventMenu>(entry::kGetActionMenu)(0, 0, 0);
        if (menu != nullptr) {
            return menu;
        }
    }
    HMENU menu = CreatePopupMenu();
    for (const ActionName& action : ActionNames()) {
        // The code travels inside the id: code 3 becomes 41003, and OnCommand subtracts the base
        // again.
        AppendMenuA(menu, MF_STRING, kFallbackAction + action.code, action.name);
    }
    return menu;
}

// Each popup becomes part of the bar once attached, and Windows destroys the bar with the window
// it is given to, so nothing here is freed by hand.
HMENU BuildMenu(Session& session) {
    HMENU bar = CreateMenu();
    HMENU object = CreatePopupMenu();
    // The text after the tab is only a label. The key itself works through BuildAccelerators, so a
    // shortcut has to be changed in both places.
    AppendMenuA(object, MF_STRING, kCreate, "&Create object\tCtrl+N");
    AppendMenuA(object, MF_STRING, kDestroy, "&Destroy object\tCtrl+D");
    AppendMenuA(object, MF_STRING, kReload, "Destroy and create &again\tF5");
    AppendMenuA(object, MF_STRING, kCheckAgain, "Call HandleRunObject again\tF6");
    AppendMenuA(object, MF_STRING, kPicture, "Save frame &picture\tF12");
    AppendMenuA(object, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(object, MF_STRING, kExit, "E&xit\tCtrl+Q");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(object), "&Object");
    HMENU players = CreatePopupMenu();
    // Player counts run from 1 while ids count from the group's first: n = 3 gives kPlayers1 + 2,
    // which is kPlayers3.
    for (int n = 1; n <= 4; ++n) {
        AppendMenuA(players, MF_STRING, kPlayers1 + n - 1,
                    (std::to_string(n) + " player(s)\tCtrl+" + std::to_string(n)).c_str());
    }
    AppendMenuA(players, MF_SEPARATOR, 0, nullptr);
    for (int n = 1; n <= 4; ++n) {
        AppendMenuA(players, MF_STRING, kScore1 + n - 1,
                    ("Set player " + std::to_string(n) + "'s score...\tShift+F" + std::to_string(n))
                        .c_str());
    }
    for (int n = 1; n <= 4; ++n) {
        AppendMenuA(
            players, MF_STRING, kAdd1 + n - 1,
            ("Player " + std::to_string(n) + " scores 100 more\tF" + std::to_string(n)).c_str());
    }
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(players), "&Players");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(BuildActionMenu(session)), "&Actions");
    HMENU editor = CreatePopupMenu();
    AppendMenuA(editor, MF_STRING, kOpenEditor, "Open the &editor view\tCtrl+E");
    AppendMenuA(editor, MF_STRING, kNewObject, "&New object (CreateObject)...");
    AppendMenuA(editor, MF_STRING, kSetup, "&Setup (SelectPopup 2020)...\tCtrl+S");
    AppendMenuA(editor, MF_STRING, kPrintMenus, "&Print the event menus to the console");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(editor), "&Editor");
    return bar;
}

// The caller owns the table and must destroy it; RunInteractive does so after its loop.
HACCEL BuildAccelerators() {
    std::vector<ACCEL> keys = {
        {FVIRTKEY | FCONTROL, 'N', kCreate},
        {FVIRTKEY | FCONTROL, 'D', kDestroy},
        {FVIRTKEY, VK_F5, kReload},
        {FVIRTKEY, VK_F6, kCheckAgain},
        {FVIRTKEY, VK_F12, kPicture},
        {FVIRTKEY | FCONTROL, 'Q', kExit},
        {FVIRTKEY | FCONTROL, 'E', kOpenEditor},
        {FVIRTKEY | FCONTROL, 'S', kSetup},
    };
    // For n = 2 this binds Ctrl+3 to kPlayers3, Shift+F3 to kScore3 and F3 to kAdd3. Modifiers
    // must match exactly, so F3 and Shift+F3 stay apart, and the keys end at F4, before the fixed
    // F5 and F6.
    for (WORD n = 0; n < 4; ++n) {
        keys.push_back(
            {FVIRTKEY | FCONTROL, static_cast<WORD>('1' + n), static_cast<WORD>(kPlayers1 + n)});
        keys.push_back(
            {FVIRTKEY | FSHIFT, static_cast<WORD>(VK_F1 + n), static_cast<WORD>(kScore1 + n)});
        keys.push_back({FVIRTKEY, static_cast<WORD>(VK_F1 + n), static_cast<WORD>(kAdd1 + n)});
    }
    return CreateAcceleratorTableA(keys.data(), static_cast<int>(keys.size()));
}

void PaintPlay(HWND window) {
    Session& session = *State().session;
    PAINTSTRUCT paint;
    // BeginPaint also clears the update region; without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(window, &paint);
    // The frame is drawn into its own bitmap first and then copied in one step, so a half-drawn
    // frame is not seen.
    session.Play().Render();
    BitBlt(dc, 0, 0, kFrameWidth, kFrameHeight, session.Play().FrameDc(), 0, 0, SRCCOPY);
    RECT panel{kFrameWidth, 0, kFrameWidth + kPanelWidth, kFrameHeight};
    FillRect(dc, &panel, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    {
        // The inner block ends before EndPaint, so the old font is back in the device context
        // before that is released.
        const SelectObjectRestorer font(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        int y = 8;
        for (const std::string& line : session.Play().StatusLines()) {
            // Rows are 16 pixels apart from y = 8, so the third starts at 40. DT_NOPREFIX keeps an
            // ampersand in a line from being taken as an underline mark.
            RECT row{kFrameWidth + 10, y, kFrameWidth + kPanelWidth - 4, y + 16};
            DrawTextA(dc, line.c_str(), -1, &row, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
            y += 16;
        }
    }
    EndPaint(window, &paint);
}

void PaintEditor(HWND window) {
    Session& session = *State().session;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EditorFace& editor = session.Editor();
    // Starts from the size in the settings, which stands if ObjectRect leaves the rectangle alone.
    RECT rect{kEditorLeft, kEditorTop, kEditorLeft + editor.Settings().width,
              kEditorTop + editor.Settings().height};
    editor.ObjectRect(kEditorLeft, kEditorTop, rect);
    // One pixel larger on each side, so the preview drawn afterwards does not cover the frame.
    RECT outline{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
    FrameRect(dc, &outline, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    editor.Preview(dc, rect.left, rect.top);
    {
        const SelectObjectRestorer font(dc, GetStockObject(DEFAULT_GUI_FONT));
        std::string description;
        if (editor.Describe("Table", description)) {
            TextOutA(dc, 8, 8, description.c_str(), static_cast<int>(description.size()));
        }
        HBITMAP made = nullptr;
        if (editor.Icon(made)) {
            // The order of these three matters. They are destroyed in reverse: the bitmap is
            // deselected, then the memory context goes, then the bitmap, which GDI will not delete
            // while it is selected.
            const UniqueBitmap icon(made);
            const UniqueDc memory(CreateCompatibleDC(dc));
            const SelectObjectRestorer selected(memory.get(), icon.get());
            BitBlt(dc, client.right - 40, 8, 32, 32, memory.get(), 0, 0, SRCCOPY);
        }
        const char* help = "right-click the object: its menu; arrow keys: resize";
        TextOutA(dc, 8, client.bottom - 20, help, static_cast<int>(std::strlen(help)));
    }
    EndPaint(window, &paint);
}

// Asks for the cursor's position instead of taking it from a message, because WM_SETCURSOR carries
// none. PtInRect leaves out the right and bottom edges: an object 100 wide at 40 covers x from 40
// to 139.
bool OverObject(HWND window) {
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(window, &at);
    RECT rect{};
    if (!State().session->Editor().ObjectRect(kEditorLeft, kEditorTop, rect)) {
        return false;
    }
    return PtInRect(&rect, at) != FALSE;
}

LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Session& session = *State().session;
    EditorFace& editor = session.Editor();
    switch (message) {
    case WM_PAINT:
        PaintEditor(window);
        return 0;
    case WM_SETCURSOR: {
        HCURSOR cursor = nullptr;
        // Cheap tests come first, so the module is asked for a cursor only over the object. TRUE
        // stops further handling; otherwise DefWindowProcA sets the class's arrow again.
        if (LOWORD(lParam) == HTCLIENT && OverObject(window) && editor.Cursor(cursor) &&
            cursor != nullptr) {
            SetCursor(cursor);
            return TRUE;
        }
        break;
    }
    case WM_RBUTTONUP: {
        if (!OverObject(window) || !session.Module().Has(entry::kAppendPopup)) {
            return 0;
        }
        UniqueMenu menu(CreatePopupMenu());
        AppendMenuA(menu.get(), MF_STRING, kHostEditCommand, "Edit");
        AppendMenuA(menu.get(), MF_STRING, kSetupCommand, "Setup...");
        AppendMenuA(menu.get(), MF_STRING, kHostDeleteCommand, "Delete");
        // The module adds its own items after the host's three.
        session.Module().Get<entry::AppendPopup>(entry::kAppendPopup)(0, menu.get(), 0, 0, 0);
        POINT at{};
        GetCursorPos(&at);
        // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND; zero
        // means the menu was dismissed.
        const UINT chosen = static_cast<UINT>(TrackPopupMenu(
            menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr));
        menu.reset();
        // Only the setup choice goes on to the module, which gets the editor's settings by pointer
        // and may change them, hence the repaint.
        if (chosen == kSetupCommand && session.Module().Has(entry::kSelectPopup)) {
            const uint32_t result = session.Module().Get<entry::SelectPopup>(entry::kSelectPopup)(
                session.Host().context, chosen, 0, 0, &editor.Settings(), 0, 0);
            session.Out().Line("SelectPopup %u gave %u", chosen, result);
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        int width = editor.Settings().width;
        int height = editor.Settings().height;
        // Arrow keys change one dimension by 10, and any other key changes nothing and so skips
        // the resize. A step that would end below 10 is refused: width 15 with the left arrow
        // would be 5, so it stays 15.
        width += wParam == VK_RIGHT ? 10 : wParam == VK_LEFT ? -10 : 0;
        height += wParam == VK_DOWN ? 10 : wParam == VK_UP ? -10 : 0;
        if (width >= 10 && height >= 10 &&
            (width != editor.Settings().width || height != editor.Settings().height)) {
            editor.Resize(width, height);
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    }
    case WM_DESTROY:
        State().editor = nullptr;
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window class of this program with the arrow cursor; its name, for CreateWindowExA.
const char* RegisterWindowType(WNDPROC procedure, const char* name) {
    WNDCLASSA type{};
    type.lpfnWndProc = procedure;
    type.hInstance = GetModuleHandleA(nullptr);
    type.hCursor = LoadCursor(nullptr, IDC_ARROW);
    type.lpszClassName = name;
    // Registering the same name again fails and does no harm, as the earlier class stays in place;
    // that is what lets the editor window be opened more than once.
    RegisterClassA(&type);
    return name;
}

void OpenEditorWindow() {
    // At most one editor window exists; a second request brings the open one to the front.
    if (State().editor != nullptr) {
        SetForegroundWindow(State().editor);
        return;
    }
    const char* type = RegisterWindowType(EditorProc, "HiscoreSandboxEditor");
    // The play window is passed as owner, so the editor stays above it and is destroyed along with
    // it.
    State().editor =
        CreateWindowExA(0, type, "Sandbox: editor view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 120,
                        520, 400, State().play, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void SetScorePrompt(HWND window, int player) {
    Session& session = *State().session;
    // The field opens with the current score. An answer that is not a number from 0 to 4294967295
    // leaves the score as it was.
    std::string text = std::to_string(session.Play().Score(player));
    if (Ask(window, "Score of player " + std::to_string(player), text)) {
        int64_t value = 0;
        if (ParseNumber(text, 0, 4294967295LL, value)) {
            session.Play().SetScore(player, static_cast<uint32_t>(value));
        }
    }
}

void OnCommand(HWND window, WORD id) {
    Session& session = *State().session;
    PlayFace& play = session.Play();
    // Id ranges are tested before the single commands. The module's range counts only when the
    // module can translate its ids.
    if (id >= kModuleActionFirst && id <= kModuleActionLast &&
        session.Module().Has(entry::kGetActionCodeFromMenu)) {
        // The result is narrowed to a signed 16-bit value so that a "no such action" answer shows
        // as negative: 65535 becomes -1 and nothing is fired.
        const int16_t code = static_cast<int16_t>(
            session.Module().Get<entry::CodeFromMenu>(entry::kGetActionCodeFromMenu)(0, id));
        if (code >= 0) {
            FireWithParameters(window, code);
        }
    } else if (id >= kFallbackAction && id < kFallbackAction + 10) {
        FireWithParameters(window, id - kFallbackAction);
    } else if (id >= kPlayers1 && id <= kPlayers4) {
        play.SetPlayerCount(id - kPlayers1 + 1);
    } else if (id >= kScore1 && id <= kScore4) {
        SetScorePrompt(window, id - kScore1 + 1);
    } else if (id >= kAdd1 && id <= kAdd4) {
        play.SetScore(id - kAdd1 + 1, play.Score(id - kAdd1 + 1) + 100);
    } else {
        switch (id) {
        case kCreate:
            play.Create();
            break;
        case kDestroy:
            play.Destroy();
            break;
        // Differs from the next case when no object is live: this one still creates one, the other
        // does nothing.
        case kReload:
            if (play.Live()) {
                play.Destroy();
            }
            play.Create();
            break;
        case kCheckAgain:
            if (play.Live()) {
                play.Destroy();
                play.Create();
            }
            break;
        case kPicture: {
            // The counter goes up before use, so the first picture is frame-1.png.
            const std::string name = "frame-" + std::to_string(++State().pictures) + ".png";
            const std::string path = session.PicturePathFor(name);
            if (SavePng(play.FrameBitmap(), path)) {
                session.Out().Line("picture written: %s", path.c_str());
            }
            break;
        }
        case kExit:
            DestroyWindow(window);
            break;
        case kOpenEditor:
            OpenEditorWindow();
            break;
        case kNewObject: {
            uint32_t result = 0;
            if (session.Editor().NewObject(result)) {
                session.Out().Line("CreateObject gave %u", result);
            }
            break;
        }
        case kSetup: {
            uint32_t result = 0;
            if (session.Editor().Setup(result)) {
                session.Out().Line("SelectPopup 2020 gave %u", result);
            }
            break;
        }
        case kPrintMenus:
            session.Editor().PrintMenus();
            break;
        default:
            break;
        }
    }
    // A command may change what either window shows, so both are repainted. The play window skips
    // the erase, since PaintPlay covers its whole client area and erasing would only flicker.
    InvalidateRect(window, nullptr, FALSE);
    if (State().editor != nullptr) {
        InvalidateRect(State().editor, nullptr, TRUE);
    }
}

LRESULT CALLBACK PlayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintPlay(window);
        return 0;
    case WM_TIMER:
        // One tick advances the object by one frame; the drawing itself waits for the WM_PAINT
        // that follows.
        State().session->Play().Frame();
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam));
        return 0;
    case WM_DESTROY:
        KillTimer(window, kFrameTimer);
        State().play = nullptr;
        if (State().interactive) {
            PostQuitMessage(0);
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

HWND OpenPlayWindow(Session& session, bool interactive) {
    // Must come before CreateWindowExA and BuildMenu's window, because PlayProc finds the session
    // only through the shared state.
    State().session = &session;
    State().interactive = interactive;
    const char* type = RegisterWindowType(PlayProc, "HiscoreSandbox");
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT outer{0, 0, kFrameWidth + kPanelWidth, kFrameHeight};
    // Grows the wanted client size by the borders, caption and one menu row (TRUE), so that the
    // frame and panel fit exactly.
    AdjustWindowRect(&outer, style, TRUE);
    HWND window = CreateWindowExA(0, type, "Hi-score sandbox: play", style, 40, 40,
                                  outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                  BuildMenu(session), GetModuleHandleA(nullptr), nullptr);
    State().play = window;
    session.SetView(window);
    ShowWindow(window, SW_SHOW);
    // Paints at once instead of waiting for a message loop, so the window has its content when
    // this function returns.
    UpdateWindow(window);
    // Without the timer no frame advances by itself; the window then only repaints the current
    // state.
    if (interactive) {
        SetTimer(window, kFrameTimer, kFrameMs, nullptr);
    }
    return window;
}

int RunInteractive(Session& session) {
    HWND window = OpenPlayWindow(session, true);
    State().accelerators = BuildAccelerators();
    MSG message;
    // The test is for more than zero because GetMessageA gives 0 for WM_QUIT and -1 for an error,
    // and both must end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Shortcuts are tried first. A key that matches has already been sent as WM_COMMAND, so it
        // must not be dispatched as an ordinary key too.
        if (window != nullptr && TranslateAcceleratorA(window, State().accelerators, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    DestroyAcceleratorTable(State().accelerators);
    // The window is gone once the loop ends, so the session must let go of its handle.
    session.SetView(nullptr);
    return 0;
}
