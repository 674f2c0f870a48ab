/*
 * Shows the play window: the game frame on the left, a status panel on the right and a menu that
 * drives the session. Menu commands and the timer change the PlayFace and then mark the window for
 * painting, and the paint handler draws everything from the present state. The window owns a small
 * state record from its first creation message to its last destruction message, and the handlers
 * reach the session through it. In interactive use the end of the window also ends the message
 * loop.
 */
#include "hosting/sandbox/play_window.h"

#include <memory>
#include <string>

#include <windowsx.h>

#include "hiscore/host/numbers.h"
#include "hiscore/win32/owned.h"
#include "hosting/sandbox/editor_window.h"
#include "hosting/sandbox/actions.h"
#include "hosting/sandbox/prompt_dialog.h"
#include "hosting/sandbox/sandbox_ids.h"
#include "hosting/sandbox/window_class.h"
#include "hosting/automation/png_file.h"

namespace {

constexpr int kPanelWidth = 320;
constexpr UINT kFrameTimer = 1;
constexpr UINT kFrameMs = 20;
constexpr int kStatusLineHeight = 16;
constexpr uint32_t kScoreStep = 100;
// Command ids from 25000 to 25999 go to OnModuleAction, which asks the module for the action
// behind the id.
constexpr WORD kModuleActionFirst = 25000;
constexpr WORD kModuleActionLast = 25999;

// What the play window keeps from its creation to its end: the session it shows, whether a person
// runs it (its end is then the program's), and how many pictures it has saved.
struct PlayWindowState {
    Session* session = nullptr;
    bool interactive = false;
    int pictures = 0;
};

// Valid only between OnPlayNcCreate and OnPlayNcDestroy; outside that span the stored pointer is
// null and must not be followed.
PlayWindowState& StateOf(HWND window) {
    return *reinterpret_cast<PlayWindowState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

Session& SessionOf(HWND window) {
    return *StateOf(window).session;
}

// Asks for each parameter of an action, under the module's own title when it gives one.
void FireWithParameters(HWND window, int code) {
    ModuleBinding& module = SessionOf(window).Module();
    uint16_t kinds[2] = {0, 0};
    // The module's own description of the action comes first, and the built-in table is used only
    // when the module has none. A kind of 0 means that there is no such parameter.
    if (module.Has(entry::kGetActionInfos)) {
        const EventInfo* info = module.Get<entry::GetActionInfos>()(0, static_cast<uint32_t>(code));
        kinds[0] = info->parameterKinds[0];
        kinds[1] = info->parameterKinds[1];
    } else if (const ActionName* action = FindAction(code); action != nullptr) {
        kinds[0] = action->kinds[0];
        kinds[1] = action->kinds[1];
    }
    EventArgument arguments[2];
    for (int k = 0; k < 2; ++k) {
        if (kinds[k] == 0) {
            continue;
        }
        char title[256] = {};
        if (module.Has(entry::kGetActionTitle)) {
            module.Get<entry::GetActionTitle>()(0, static_cast<uint32_t>(code),
                                                static_cast<uint32_t>(k), title, sizeof title);
        }
        std::string text;
        // With no title from the module, a player is asked for as "Parameter (player number (1 to
        // 4))".
        const std::string question = std::string(title[0] != '\0' ? title : "Parameter") + " (" +
                                     KindOf(kinds[k]).prompt + ")";
        if (!AskText(window, question, text)) {
            // Giving up on either question drops the whole action, even if the first one was
            // answered.
            return;
        }
        arguments[k] = ArgumentOf(kinds[k], text);
    }
    // The array holds any typed text until FireAction returns, which the addresses passed to the
    // module depend on.
    SessionOf(window).Play().FireAction(code, arguments[0], arguments[1]);
}

// The Actions menu: the module's own action menu, or every action by name when it has none.
void InsertActionMenu(HMENU bar, const ModuleBinding& module) {
    HMENU menu = nullptr;
    // Both routines are needed: without the second, an item chosen from the module's menu could
    // not be turned into an action code.
    if (module.Has(entry::kGetActionMenu) && module.Has(entry::kGetActionCodeFromMenu)) {
        menu = module.Get<entry::GetActionMenu>()(0, 0, 0);
    }
    if (menu == nullptr) {
        menu = CreatePopupMenu();
        for (const ActionName& action : ActionNames()) {
            // The id carries the action's code. OnRangeCommand takes ten ids from
            // IDM_FALLBACK_ACTION on, so codes 0 to 9 can be fired this way.
            AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(IDM_FALLBACK_ACTION + action.code),
                        action.name);
        }
    }
    // Once inserted, the popup belongs to the bar and is destroyed with it.
    InsertMenuA(bar, IDM_ACTIONS_POSITION, MF_BYPOSITION | MF_POPUP,
                reinterpret_cast<UINT_PTR>(menu), "&Actions");
}

HMENU LoadPlayMenu(const ModuleBinding& module) {
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_PLAY_MENU));
    InsertActionMenu(bar, module);
    return bar;
}

// The window takes its state over as it is made; the state stays with the opener when it is not.
BOOL OnPlayNcCreate(HWND window, LPCREATESTRUCT create) {
    // The creation parameter is the address of the opener's unique_ptr, not of the state, so that
    // release() can empty the opener's pointer as the window takes over.
    auto& handed = *static_cast<std::unique_ptr<PlayWindowState>*>(create->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(handed.release()));
    return FORWARD_WM_NCCREATE(window, create, DefWindowProcA);
}

// The last message the window gets, so the state can go. The stored pointer is cleared before the
// default handling, and the state itself is deleted when this function returns.
void OnPlayNcDestroy(HWND window) {
    const std::unique_ptr<PlayWindowState> state(&StateOf(window));
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    FORWARD_WM_NCDESTROY(window, DefWindowProcA);
}

void OnPlayPaint(HWND window) {
    PlayFace& play = SessionOf(window).Play();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // The frame is drawn anew for each paint, so the window shows the object as it is now even if
    // no frame has run since it changed.
    play.Render();
    BitBlt(dc, 0, 0, kFrameWidth, kFrameHeight, play.FrameDc(), 0, 0, SRCCOPY);
    RECT panel{kFrameWidth, 0, kFrameWidth + kPanelWidth, kFrameHeight};
    FillRect(dc, &panel, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    {
        // The inner block ends the font's selection before EndPaint, while the device context is
        // still valid.
        const SelectObjectRestorer font(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        int y = 8;
        for (const std::string& line : play.StatusLines()) {
            RECT row{kFrameWidth + 10, y, kFrameWidth + kPanelWidth - 4, y + kStatusLineHeight};
            // DT_NOPREFIX keeps an ampersand in a player's name as a character; without it, the
            // next letter would be underlined.
            DrawTextA(dc, line.c_str(), -1, &row, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
            y += kStatusLineHeight;
        }
    }
    EndPaint(window, &paint);
}

void OnPlayTimer(HWND window, UINT) {
    // Pausing stops only these timed frames; the command for one frame calls Frame directly and
    // still works.
    if (SessionOf(window).Play().Paused()) {
        return;
    }
    SessionOf(window).Play().Frame();
    // Nothing is erased first, because the paint handler covers the whole client area and erasing
    // would make it flicker.
    InvalidateRect(window, nullptr, FALSE);
}

// Sets the menu's check mark from the stored state. It is separate from OnPause because a session
// can start paused, before anyone has used the menu.
void ShowPaused(HWND window) {
    const UINT state = SessionOf(window).Play().Paused() ? MF_CHECKED : MF_UNCHECKED;
    CheckMenuItem(GetMenu(window), IDM_PAUSE, MF_BYCOMMAND | state);
}

void OnPause(HWND window) {
    PlayFace& play = SessionOf(window).Play();
    play.SetPaused(!play.Paused());
    ShowPaused(window);
}

void SetScorePrompt(HWND window, int player) {
    PlayFace& play = SessionOf(window).Play();
    // The question opens with the present score, and text that is no number from 0 to 4294967295
    // leaves that score as it was.
    std::string text = std::to_string(play.Score(player));
    if (AskText(window, "Score of player " + std::to_string(player), text)) {
        int64_t value = 0;
        if (ParseNumber(text, 0, 4294967295LL, value)) {
            play.SetScore(player, static_cast<uint32_t>(value));
        }
    }
}

void OnModuleAction(HWND window, int id) {
    ModuleBinding& module = SessionOf(window).Module();
    if (!module.Has(entry::kGetActionCodeFromMenu)) {
        return;
    }
    // Only the low 16 bits are kept, with their sign, so 0xffff becomes -1 and means that the item
    // stands for no action.
    const int16_t code = static_cast<int16_t>(
        module.Get<entry::GetActionCodeFromMenu>()(0, static_cast<uint32_t>(id)));
    if (code >= 0) {
        FireWithParameters(window, code);
    }
}

// Ends with a new object whether or not there was one before, while OnCheckAgain does nothing
// without a live object.
void OnReload(HWND window) {
    PlayFace& play = SessionOf(window).Play();
    if (play.Live()) {
        play.Destroy();
    }
    play.Create();
}

void OnCheckAgain(HWND window) {
    PlayFace& play = SessionOf(window).Play();
    if (play.Live()) {
        play.Destroy();
        play.Create();
    }
}

void OnSavePicture(HWND window) {
    Session& session = SessionOf(window);
    // The number goes up before the file is written, so a failed save uses it up. The first
    // picture is frame-1.png.
    const std::string name = "frame-" + std::to_string(++StateOf(window).pictures) + ".png";
    const std::string path = session.Pictures().PathFor(name);
    if (SavePng(session.Play().FrameBitmap(), path)) {
        session.Out().Line("picture written: %s", ShownPath(path).c_str());
    }
}

void OnNewObject(HWND window) {
    Session& session = SessionOf(window);
    uint32_t result = 0;
    if (session.Editor().NewObject(result)) {
        session.Out().Line("CreateObject gave %u", result);
    }
}

void OnSetup(HWND window) {
    Session& session = SessionOf(window);
    uint32_t result = 0;
    if (session.Editor().Setup(result)) {
        session.Out().Line("SelectPopup %u gave %u", kSetupCommand, result);
    }
}

// The commands that come in fours, one for each player, and the actions' ranges.
bool OnRangeCommand(HWND window, int id) {
    PlayFace& play = SessionOf(window).Play();
    if (id >= kModuleActionFirst && id <= kModuleActionLast) {
        OnModuleAction(window, id);
    } else if (id >= IDM_FALLBACK_ACTION && id < IDM_FALLBACK_ACTION + 10) {
        FireWithParameters(window, id - IDM_FALLBACK_ACTION);
    } else if (id >= IDM_PLAYERS_1 && id <= IDM_PLAYERS_4) {
        play.SetPlayerCount(id - IDM_PLAYERS_1 + 1);
    } else if (id >= IDM_SCORE_1 && id <= IDM_SCORE_4) {
        SetScorePrompt(window, id - IDM_SCORE_1 + 1);
    } else if (id >= IDM_ADD_1 && id <= IDM_ADD_4) {
        const int player = id - IDM_ADD_1 + 1;
        // The sum is unsigned 32-bit arithmetic, so 4294967250 plus 100 gives 54.
        play.SetScore(player, play.Score(player) + kScoreStep);
    } else {
        return false;
    }
    return true;
}

void OnPlayCommand(HWND window, int id, HWND, UINT) {
    if (!OnRangeCommand(window, id)) {
        switch (id) {
        case IDM_CREATE:
            SessionOf(window).Play().Create();
            break;
        case IDM_DESTROY:
            SessionOf(window).Play().Destroy();
            break;
        case IDM_RELOAD:
            OnReload(window);
            break;
        case IDM_CHECK_AGAIN:
            OnCheckAgain(window);
            break;
        case IDM_PAUSE:
            OnPause(window);
            break;
        case IDM_ONE_FRAME:
            SessionOf(window).Play().Frame();
            break;
        case IDM_PICTURE:
            OnSavePicture(window);
            break;
        case IDM_EXIT:
            // DestroyWindow sends the destruction messages before it returns, so the state is
            // already gone and the lines after the switch must not use SessionOf.
            DestroyWindow(window);
            break;
        case IDM_OPEN_EDITOR:
            OpenEditorWindow(SessionOf(window), window);
            break;
        case IDM_NEW_OBJECT:
            OnNewObject(window);
            break;
        case IDM_SETUP:
            OnSetup(window);
            break;
        case IDM_PRINT_MENUS:
            SessionOf(window).Editor().PrintMenus();
            break;
        default:
            break;
        }
    }
    // A command may have changed the object or the scores, so both windows are asked to paint
    // again whichever command it was.
    InvalidateRect(window, nullptr, FALSE);
    RepaintEditorWindow(window);
}

void OnPlayDestroy(HWND window) {
    KillTimer(window, kFrameTimer);
    // The state can still be read here because WM_DESTROY comes before WM_NCDESTROY. The quit
    // message is what ends the loop in RunInteractive; a window opened otherwise leaves its
    // caller's loop running.
    if (StateOf(window).interactive) {
        PostQuitMessage(0);
    }
}

LRESULT CALLBACK PlayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Each HANDLE_MSG unpacks the message for its handler and returns the result, so no case
        // falls into the next.
        HANDLE_MSG(window, WM_NCCREATE, OnPlayNcCreate);
        HANDLE_MSG(window, WM_NCDESTROY, OnPlayNcDestroy);
        HANDLE_MSG(window, WM_PAINT, OnPlayPaint);
        HANDLE_MSG(window, WM_TIMER, OnPlayTimer);
        HANDLE_MSG(window, WM_COMMAND, OnPlayCommand);
        HANDLE_MSG(window, WM_DESTROY, OnPlayDestroy);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

// Gives the new window, or null when it could not be made. The session is kept by address and must
// outlive the window.
HWND OpenPlayWindow(Session& session, bool interactive) {
    auto state = std::make_unique<PlayWindowState>();
    state->session = &session;
    state->interactive = interactive;
    const char* type = RegisterWindowClass(PlayWindowProc, "HiscoreSandbox");
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT outer{0, 0, kFrameWidth + kPanelWidth, kFrameHeight};
    // Widens the rectangle by the borders, caption and menu, so that the client area is exactly
    // 960 x 480: the frame of 640 and the panel of 320. The style has no sizing border, so it
    // stays that way.
    AdjustWindowRect(&outer, style, TRUE);
    UniqueMenu menu(LoadPlayMenu(session.Module()));
    HWND window = CreateWindowExA(0, type, "Hi-score sandbox: play", style, 40, 40,
                                  outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                  menu.get(), GetModuleHandleA(nullptr), &state);
    // The window destroys its menu; a window that was not made leaves it to the owner.
    if (window != nullptr) {
        menu.release();
    }
    session.SetView(window);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    if (interactive) {
        // Only an interactive window runs frames by itself, one about every 20 milliseconds.
        // Otherwise frames advance through direct calls to Frame.
        SetTimer(window, kFrameTimer, kFrameMs, nullptr);
    }
    return window;
}

int RunInteractive(Session& session, bool paused) {
    // Set before the window opens, so that the first status painted is right and the first timer
    // tick already obeys it.
    session.Play().SetPaused(paused);
    HWND window = OpenPlayWindow(session, true);
    if (window != nullptr) {
        ShowPaused(window);
    }
    HACCEL keys = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_PLAY_KEYS));
    MSG message;
    // The loop ends on WM_QUIT, which gives 0, and also on an error, which gives -1.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // A key that matches a shortcut has already been sent on as a command, so it must not be
        // dispatched again as a key press.
        if (window != nullptr && TranslateAcceleratorA(window, keys, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // The window has been destroyed when its quit message ends the loop, so the session must not
    // keep the old handle.
    session.SetView(nullptr);
    return 0;
}
