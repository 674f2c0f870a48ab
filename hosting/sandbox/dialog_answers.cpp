#include "hosting/sandbox/dialog_answers.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "hiscore/resources/runtime_ids.h"
#include "hiscore/win32/owned.h"
#include "hosting/automation/gui_driver.h"
#include "hosting/automation/picture.h"
#include "hosting/automation/png_file.h"
#include "hosting/automation/screen_capture.h"
#include "hosting/automation/shown_controls.h"

namespace {

constexpr const char* kNameCaption = "Hi-score";
constexpr const char* kSetupCaption = "Setup hi-score object";
constexpr DWORD kStepBound = 10 * 60 * 1000;

HWND FindNameDialog(DWORD thread) {
    return WaitForWindow(
        thread,
        [](HWND w) { return ClassOf(w) == "#32770" && WindowText(w).rfind(kNameCaption, 0) == 0; },
        0);
}

// The last button that told a dialog of this thread it was clicked, with its text: the button
// the dialog closed through. A command posted to a dialog by other hands names no button.
class ButtonWatch {
  public:
    ButtonWatch() : hook_(SetWindowsHookExA(WH_CALLWNDPROC, Watch, nullptr, GetCurrentThreadId())) {
        Clicked() = Click{};
    }

    struct Click {
        HWND dialog = nullptr;
        int button = 0;
        std::string text;
    };
    static const Click& Last() { return Clicked(); }

  private:
    static Click& Clicked() {
        static Click click;
        return click;
    }
    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->message == WM_COMMAND &&
            HIWORD(sent->wParam) == BN_CLICKED && sent->lParam != 0 &&
            ClassOf(reinterpret_cast<HWND>(sent->lParam)) == "Button") {
            HWND button = reinterpret_cast<HWND>(sent->lParam);
            Clicked() = Click{sent->hwnd, LOWORD(sent->wParam), WindowText(button)};
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    UniqueHook hook_;
};

// What the thread that answers the name dialogs shares with the step: the queue of names, and
// the notes for the log and the count of dialogs not answered as they should be, which the step
// reads once that thread has ended.
struct NameAnswering {
    std::deque<std::string>& answers;
    std::mutex lock;
    std::vector<std::string> notes;
    int unanswered = 0;

    // The next queued name, taken off the queue; false when none is queued.
    bool TakeAnswer(std::string& name) {
        std::lock_guard<std::mutex> guard(lock);
        if (answers.empty()) {
            return false;
        }
        name = answers.front();
        answers.pop_front();
        return true;
    }
};

// The next name dialog of the thread, waited for until the step is done (or for the step's
// bound); null then.
HWND NextNameDialog(DWORD ui, const std::atomic<bool>& done) {
    HWND dialog = nullptr;
    WaitUntil([&] { return done.load() || (dialog = FindNameDialog(ui)) != nullptr; }, kStepBound);
    return dialog;
}

// Types the name into the dialog and presses Enter; gives what its name box showed then.
std::string TypeName(HWND dialog, const std::string& name) {
    BringToFront(dialog);
    // The dialog gives its name box the focus when it opens.
    HWND edit = GetDlgItem(dialog, IDC_PLAYER_NAME);
    // Once the keys were taken the box shows all it took of them, also when the name is longer
    // than it lets in.
    if (!TypeText(name.c_str())) {
        WaitUntil([&] { return WindowText(edit) == name; });
    }
    const std::string typed = WindowText(edit);
    PressKey(VK_RETURN);
    return typed;
}

// The dialog answered with the next queued name, or an empty one when none is queued, and
// closed on Enter, or by a posted OK when Enter did not close it; each said in a note.
void AnswerNameDialog(HWND dialog, NameAnswering& answering) {
    const std::string caption = WindowText(dialog);
    std::string name;
    const bool have = answering.TakeAnswer(name);
    const std::string typed = TypeName(dialog, name);
    const bool closed = WaitForWindowGone(dialog);
    std::lock_guard<std::mutex> guard(answering.lock);
    if (!have) {
        ++answering.unanswered;
        answering.notes.push_back("the name dialog \"" + caption +
                                  "\" opened with no answer queued: closed with an empty name");
    } else {
        answering.notes.push_back("answered the name dialog \"" + caption + "\" with \"" + typed +
                                  "\"");
    }
    if (!closed) {
        answering.notes.push_back("the name dialog did not close on Enter");
        ++answering.unanswered;
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        WaitForWindowGone(dialog);
    }
}

// A picture of the window once it shows every control; what it still lacks then, if anything,
// goes into `lacking`.
bool CaptureDialog(HWND dialog, const std::string& path, std::string& lacking) {
    BringToFront(dialog);
    const UniqueBitmap picture = CaptureWhenDrawn(dialog, kWindowWait);
    for (const std::string& shown : ShownControls(dialog, PixelsOf(picture.get()))) {
        if (shown.rfind("missing: ", 0) == 0) {
            lacking += (lacking.empty() ? "" : ", ") + shown.substr(9);
        }
    }
    return SavePng(picture.get(), path);
}

} // namespace

// The driver moves the pointer onto the button and sees it there first.
bool PressButton(HWND button) {
    return static_cast<bool>(Click(button));
}

NameAnswers WithNameAnswers(std::deque<std::string>& answers, Log& log,
                            const std::function<bool()>& body) {
    NameAnswering answering{answers, {}, {}, 0};
    std::atomic<bool> done{false};
    NameAnswers outcome;
    {
        DialogDriver driver([&](DWORD ui) {
            for (HWND dialog = NextNameDialog(ui, done); dialog != nullptr;
                 dialog = NextNameDialog(ui, done)) {
                AnswerNameDialog(dialog, answering);
            }
        });
        outcome.result = body();
        done = true;
    }
    for (const std::string& note : answering.notes) {
        log.Text(note);
    }
    outcome.allAnswered = answering.unanswered == 0;
    return outcome;
}

SetupAnswer WithSetupDialog(int button, const std::string& picturePath, const ButtonPress& press,
                            const std::function<bool(uint32_t&)>& body) {
    const std::string pressed = button == IDOK ? "OK" : "Cancel";
    HWND dialog = nullptr;
    bool ended = false;
    SetupAnswer answer;
    ButtonWatch watch;
    {
        DialogDriver driver([&](DWORD ui) {
            dialog = WaitForDialogCaption(ui, kSetupCaption);
            if (dialog == nullptr) {
                return;
            }
            if (!picturePath.empty()) {
                answer.pictured = CaptureDialog(dialog, picturePath, answer.lacking);
            }
            HWND target = GetDlgItem(dialog, button);
            BringToFront(dialog);
            // A press that was handled has closed the dialog by the time it returns, or never
            // will; one that was refused never comes.
            if (!press(target) || IsWindowVisible(dialog)) {
                ended = true;
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                WaitForWindowGone(dialog);
            }
        });
        answer.called = body(answer.result);
    }
    answer.opened = dialog != nullptr;
    const ButtonWatch::Click& closedOn = ButtonWatch::Last();
    if (ended || closedOn.dialog != dialog || closedOn.button != button) {
        const std::string how = ended                       ? "it was ended with Cancel"
                                : closedOn.dialog != dialog ? "it closed without a button"
                                                            : "it closed on " + closedOn.text;
        answer.failure = "the setup dialog did not close on " + pressed + "; " + how;
    }
    return answer;
}
