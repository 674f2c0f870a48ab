#include "hosting/sandbox/session.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

#include "hosting/automation/gui_driver.h"
#include "hosting/automation/picture.h"
#include "hiscore/win32/owned.h"
#include "hiscore/resources/runtime_ids.h"
#include "hosting/sandbox/steps.h"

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

// A person's press: the driver moves the pointer onto the button and sees it there first.
bool PressButton(HWND button) {
    return Click(button);
}

// A picture of the window once it has painted itself.
bool CaptureDialog(HWND dialog, const std::string& path) {
    BringToFront(dialog);
    RedrawWindow(dialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return SaveWindowPng(dialog, path);
}

} // namespace

std::string DefaultScriptPath() {
    return ProgramFolder() + "scripts\\default.txt";
}

Session::Session(const std::string& modulePath, const std::string& picturesFolder, Log& log)
    : log_(log), play_(module_, host_, log), editor_(module_, host_, log),
      pictures_folder_(picturesFolder), press_(PressButton) {
    if (!module_.Load(modulePath)) {
        log_.Line("cannot load the module %s", ShownPath(modulePath).c_str());
    }
    host_.SetSection(section_.c_str());
    host_.SetPlayers(1, 0);
    if (pictures_folder_.empty()) {
        const std::string probe = PicturePath("probe.png");
        pictures_folder_ = probe.substr(0, probe.find_last_of("\\/"));
    }
    CreateDirectoryA(pictures_folder_.c_str(), nullptr);
}

void Session::SetSection(const std::string& name) {
    section_ = name;
    host_.SetSection(section_.c_str());
}

void Session::SetView(HWND window) {
    view_ = window;
    play_.SetWindow(window);
    editor_.SetWindow(window);
}

std::string Session::PicturePathFor(const std::string& name) const {
    const bool absolute =
        name.find(':') != std::string::npos || name.rfind("\\", 0) == 0 || name.rfind("/", 0) == 0;
    return absolute ? name : pictures_folder_ + "\\" + name;
}

bool Session::Run(const Script& script) {
    for (const Step& step : script.steps) {
        const bool done = RunStep(step);
        ShowView();
        if (!done) {
            stoppedAt_ = step.line;
            return false;
        }
    }
    return true;
}

bool Session::Fail(const Step& step, const std::string& message) {
    ++failures_;
    log_.Line("line %d: %s: %s", step.line, step.verb.c_str(), message.c_str());
    return false;
}

bool Session::Skip(const std::string& notice) {
    ++skipped_;
    log_.Text("skipped: " + notice);
    return true;
}

void Session::ShowView() {
    if (view_ == nullptr) {
        return;
    }
    InvalidateRect(view_, nullptr, FALSE);
    UpdateWindow(view_);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool Session::SavePicture(HBITMAP bitmap, const std::string& name) {
    const std::string path = PicturePathFor(name);
    if (!SavePng(bitmap, path)) {
        log_.Line("could not write the picture %s", ShownPath(path).c_str());
        return false;
    }
    KeepPicture(path);
    return true;
}

void Session::KeepPicture(const std::string& path) {
    pictures_.push_back(path);
    log_.Line("picture written: %s", ShownPath(path).c_str());
}

bool Session::WithNameAnswers(const Step& step, const std::function<bool()>& body) {
    std::mutex lock;
    std::atomic<bool> done{false};
    std::vector<std::string> notes;
    int unanswered = 0;
    bool result = false;
    {
        DialogDriver driver([&](DWORD ui) {
            for (;;) {
                HWND dialog = nullptr;
                WaitUntil([&] { return done.load() || (dialog = FindNameDialog(ui)) != nullptr; },
                          kStepBound);
                if (dialog == nullptr) {
                    return;
                }
                const std::string caption = WindowText(dialog);
                std::string name;
                bool have = false;
                {
                    std::lock_guard<std::mutex> guard(lock);
                    if (!answers_.empty()) {
                        name = answers_.front();
                        answers_.pop_front();
                        have = true;
                    }
                }
                BringToFront(dialog);
                // The dialog gives its name box the focus when it opens.
                HWND edit = GetDlgItem(dialog, IDC_PLAYER_NAME);
                // Once the keys were taken the box shows all it took of them, also when the name
                // is longer than it lets in.
                if (!TypeText(name.c_str())) {
                    WaitUntil([&] { return WindowText(edit) == name; });
                }
                const std::string typed = WindowText(edit);
                PressKey(VK_RETURN);
                const bool closed = WaitForWindowGone(dialog);
                std::lock_guard<std::mutex> guard(lock);
                if (!have) {
                    ++unanswered;
                    notes.push_back("the name dialog \"" + caption +
                                    "\" opened with no answer queued: closed with an empty name");
                } else {
                    notes.push_back("answered the name dialog \"" + caption + "\" with \"" + typed +
                                    "\"");
                }
                if (!closed) {
                    notes.push_back("the name dialog did not close on Enter");
                    ++unanswered;
                    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                    WaitForWindowGone(dialog);
                }
            }
        });
        result = body();
        done = true;
    }
    for (const std::string& note : notes) {
        log_.Text(note);
    }
    if (unanswered > 0) {
        return Fail(step, "a name dialog was not answered as the script wanted");
    }
    return result;
}

bool Session::WithSetupDialog(const Step& step, const std::function<bool(uint32_t&)>& body) {
    const int button = step.args[0] == "ok" ? IDOK : IDCANCEL;
    const std::string pressed = button == IDOK ? "OK" : "Cancel";
    const std::string picture = step.args.size() > 1 ? PicturePathFor(step.args[1]) : "";
    HWND dialog = nullptr;
    bool pictured = false;
    bool ended = false;
    uint32_t result = 0;
    bool called = false;
    ButtonWatch watch;
    {
        DialogDriver driver([&](DWORD ui) {
            dialog = WaitForDialogCaption(ui, kSetupCaption);
            if (dialog == nullptr) {
                return;
            }
            if (!picture.empty()) {
                pictured = CaptureDialog(dialog, picture);
            }
            HWND target = GetDlgItem(dialog, button);
            BringToFront(dialog);
            // A press that was handled has closed the dialog by the time it returns, or never
            // will; one that was refused never comes.
            if (!press_(target) || IsWindowVisible(dialog)) {
                ended = true;
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                WaitForWindowGone(dialog);
            }
        });
        called = body(result);
    }
    if (!called) {
        return true;
    }
    if (dialog == nullptr) {
        return Fail(step, "the setup dialog did not open");
    }
    if (!picture.empty()) {
        if (pictured) {
            KeepPicture(picture);
        } else {
            log_.Line("could not write the picture %s", ShownPath(picture).c_str());
        }
    }
    const ButtonWatch::Click& closedOn = ButtonWatch::Last();
    if (ended || closedOn.dialog != dialog || closedOn.button != button) {
        const std::string how = ended                       ? "it was ended with Cancel"
                                : closedOn.dialog != dialog ? "it closed without a button"
                                                            : "it closed on " + closedOn.text;
        return Fail(step, "the setup dialog did not close on " + pressed + "; " + how);
    }
    log_.Line("%s: the setup dialog opened; pressed %s; the entry point gave %u", step.verb.c_str(),
              pressed.c_str(), result);
    return true;
}

bool Session::RunStep(const Step& step) {
    const StepVerb* verb = FindStepVerb(step.verb);
    if (verb == nullptr) {
        return Fail(step, "this step is not known to the runner");
    }
    return verb->run(*this, step);
}

void Session::PrintScoreFile() {
    log_.Line("section [%s] of %s:", section_.c_str(), ShownPath(ScoreFilePath()).c_str());
    const std::vector<std::string> lines = ScoreFileSection(section_.c_str());
    if (lines.empty()) {
        log_.Line("  (empty)");
    }
    for (const std::string& line : lines) {
        log_.Text("  " + line);
    }
}

void Session::PrintModule() {
    log_.Line("module %s", ShownPath(module_.Path()).c_str());
    std::string present;
    for (const EntryPointName& entry : module_.Present()) {
        present += std::string(present.empty() ? "" : ", ") + entry.name;
    }
    std::string missing;
    for (const EntryPointName& entry : module_.Missing()) {
        missing += std::string(missing.empty() ? "" : ", ") + entry.name;
    }
    log_.Line("  exports: %s", present.empty() ? "none" : present.c_str());
    log_.Line("  lacks: %s", missing.empty() ? "nothing" : missing.c_str());
}
