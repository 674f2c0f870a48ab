/*
 * Carries out a script against a loaded module, step by step, while keeping the log, the failure
 * and skip counts and the list of written pictures. Run passes each step to RunStep, which picks a
 * branch by the verb and hands the work to the play face or the editor face; both faces share one
 * module binding and one host record. Steps that may open a dialog run inside WithNameAnswers or
 * WithSetupDialog, where a DialogDriver handles the dialog while the step's body is still running.
 * Names from answer steps wait in answers_ and must be queued first.
 */
#include "sandbox/session.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

#include "automation/gui_driver.h"
#include "automation/picture.h"
#include "module/owned.h"

namespace {

constexpr int kNameEdit = 20123;
constexpr const char* kNameCaption = "Hi-score";
constexpr const char* kSetupCaption = "Setup hi-score object";
// Ten minutes in milliseconds. It bounds one wait for the next name dialog, not the whole step,
// because the wait starts afresh after each dialog.
constexpr DWORD kStepBound = 10 * 60 * 1000;
constexpr int kPreviewLeft = 20;
constexpr int kPreviewTop = 20;

// Matches a window of the standard Windows dialog class whose caption begins with kNameCaption;
// rfind with position 0 is a prefix test, so "Hi-score table" would match too. The repeated
// looking is done by WaitUntil in WithNameAnswers.
HWND FindNameDialog(DWORD thread) {
    return WaitForWindow(
        thread,
        [](HWND w) { return ClassOf(w) == "#32770" && WindowText(w).rfind(kNameCaption, 0) == 0; },
        0);
}

// The range covers signed and unsigned 32-bit values together, and the cast wraps negatives: "-20"
// comes out as 4294967276. Callers that need a signed value cast it back, which gives -20 again.
uint32_t Number(const std::string& text) {
    int64_t value = 0;
    ParseNumber(text, -2147483648LL, 4294967295LL, value);
    return static_cast<uint32_t>(value);
}

EventArgument Argument(uint16_t kind, const std::string& text) {
    EventArgument argument;
    if (kind == kTextParameter) {
        argument.isText = true;
        argument.text = text;
    } else if (kind == kPlaceParameter) {
        ParsePlace(text, argument.number);
    } else {
        argument.number = Number(text);
    }
    return argument;
}

// A picture of the window once it has painted itself.
bool CaptureDialog(HWND dialog, const std::string& path) {
    BringToFront(dialog);
    // RDW_UPDATENOW makes the window paint before the call returns, and RDW_ALLCHILDREN includes
    // its controls; without them the picture could show areas not yet drawn.
    RedrawWindow(dialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return SaveWindowPng(dialog, path);
}

} // namespace

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The + 1 keeps the separator, so a file name can be appended directly. A path without any
    // separator gives an empty string, since npos + 1 wraps to 0.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string DefaultScriptPath() {
    return ProgramFolder() + "scripts\\default.txt";
}

bool ReadTextFile(const std::string& path, std::string& text) {
    // Binary mode leaves CR LF line ends as they are in the file. An empty file still counts as
    // read and gives an empty text.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

// play_ and editor_ are given module_ and host_, which the class declares before them and so
// builds first; keep that order. A module that fails to load is logged and construction goes on,
// so callers have to ask Ready().
Session::Session(const std::string& modulePath, const std::string& picturesFolder, Log& log)
    : log_(log), play_(module_, host_, log), editor_(module_, host_, log),
      pictures_folder_(picturesFolder) {
    if (!module_.Load(modulePath)) {
        log_.Line("cannot load the module %s", modulePath.c_str());
    }
    host_.SetSection(section_.c_str());
    host_.SetPlayers(1, 0);
    if (pictures_folder_.empty()) {
        const std::string probe = PicturePath("probe.png");
        pictures_folder_ = probe.substr(0, probe.find_last_of("\\/"));
    }
    // The result is not looked at, so a folder that exists already is no error. Just the last
    // folder of the path is created, not its parents.
    CreateDirectoryA(pictures_folder_.c_str(), nullptr);
}

void Session::SetView(HWND window) {
    view_ = window;
    play_.SetWindow(window);
    editor_.SetWindow(window);
}

// A name with a colon, or one that begins with a slash or backslash, is taken as it stands; other
// names go under pictures_folder_. So "a.png" lands in that folder, while "C:\out\a.png" stays
// unchanged.
std::string Session::PicturePathFor(const std::string& name) const {
    const bool absolute =
        name.find(':') != std::string::npos || name.rfind("\\", 0) == 0 || name.rfind("/", 0) == 0;
    return absolute ? name : pictures_folder_ + "\\" + name;
}

bool Session::Run(const Script& script) {
    bool allDone = true;
    for (const Step& step : script.steps) {
        // RunStep stands on the left of && so that it runs even after an earlier step failed;
        // swapped, the first failure would keep the later steps from running.
        allDone = RunStep(step) && allDone;
        ShowView();
    }
    return allDone;
}

// Returns false in every case, which lets callers write "work || Fail(...)" as their return value.
bool Session::Fail(const Step& step, const std::string& message) {
    ++failures_;
    log_.Line("line %d: %s: %s", step.line, step.verb.c_str(), message.c_str());
    return false;
}

// Returns true, so a skipped step does not make Run report a failure. Some callers ignore the
// result and carry on with the step after the notice.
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
    // Takes what is waiting in this thread's queue and stops once it is empty, so the window can
    // still react between the steps of a long script.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool Session::SavePicture(HBITMAP bitmap, const std::string& name) {
    const std::string path = PicturePathFor(name);
    if (!SavePng(bitmap, path)) {
        log_.Line("could not write the picture %s", path.c_str());
        return false;
    }
    pictures_.push_back(path);
    log_.Line("picture written: %s", path.c_str());
    return true;
}

// Runs body while the driver's callback watches for name dialogs and types one queued name into
// each. A dialog that finds the queue empty is closed with an empty name, so that body can return,
// but it makes the step fail whatever body returned. Notes are gathered under the lock and logged
// after the block, once the driver is gone.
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
                // done is tested first, so after body has returned no new search is made and
                // dialog stays null, which ends the callback. A wait that runs out ends it the
                // same way.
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
                    // Each dialog uses up one answer, oldest first. The have flag tells an empty
                    // queue from a queued empty name, which is a valid answer.
                    if (!answers_.empty()) {
                        name = answers_.front();
                        answers_.pop_front();
                        have = true;
                    }
                }
                BringToFront(dialog);
                // The dialog gives its name box the focus when it opens.
                HWND edit = GetDlgItem(dialog, kNameEdit);
                TypeText(name.c_str());
                // Enter must not overtake the typed keys, or the dialog could take a cut-off name.
                // If the wait runs out the code goes on, and the note quotes what the box really
                // held.
                WaitUntil([&] { return WindowText(edit) == name; }, 2000);
                // Read before Enter, because the box goes away with the dialog.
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
                    // Fallback when Enter did not close the dialog. The OK command is posted
                    // rather than sent, so this thread does not block in the dialog's handler.
                    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                    WaitForWindowGone(dialog);
                }
            }
        });
        result = body();
        // Must be set before the block ends; otherwise the callback would go on waiting for
        // another dialog until kStepBound.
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

// Runs body, which is expected to open the setup dialog, while the driver's callback waits for
// that dialog and presses a button. Any first argument but "ok" means Cancel; a second one, if
// given, names a picture to take.
bool Session::WithSetupDialog(const Step& step, const std::function<bool(uint32_t&)>& body) {
    const int button = step.args[0] == "ok" ? IDOK : IDCANCEL;
    const std::string picture = step.args.size() > 1 ? PicturePathFor(step.args[1]) : "";
    bool opened = false;
    bool pictured = false;
    std::string caption;
    uint32_t result = 0;
    bool called = false;
    {
        DialogDriver driver([&](DWORD ui) {
            HWND dialog = WaitForDialogCaption(ui, kSetupCaption);
            if (dialog == nullptr) {
                return;
            }
            opened = true;
            if (!picture.empty()) {
                // Has to come before the click, which closes the dialog.
                pictured = CaptureDialog(dialog, picture);
            }
            HWND target = GetDlgItem(dialog, button);
            BringToFront(dialog);
            Click(target);
            WaitForWindowGone(dialog);
        });
        called = body(result);
    }
    if (!called) {
        return true;
    }
    if (!opened) {
        return Fail(step, "the setup dialog did not open");
    }
    if (!picture.empty()) {
        if (pictured) {
            pictures_.push_back(picture);
            log_.Line("picture written: %s", picture.c_str());
        } else {
            log_.Line("could not write the picture %s", picture.c_str());
        }
    }
    log_.Line("%s: the setup dialog opened; pressed %s; the entry point gave %u", step.verb.c_str(),
              button == IDOK ? "OK" : "Cancel", result);
    return true;
}

// Returns from the branch that matches the verb: true for done or skipped, false for failed.
// Required arguments are read by index without a size test, so a step must arrive with as many as
// its verb needs.
bool Session::RunStep(const Step& step) {
    const std::string& verb = step.verb;
    const auto& a = step.args;
    if (verb == "section") {
        section_ = a[0];
        host_.SetSection(section_.c_str());
        log_.Line("the application's section is now [%s]", section_.c_str());
        return true;
    }
    if (verb == "forget") {
        RemoveScoreFileSection(section_.c_str());
        log_.Line("removed the section [%s] from the score file", section_.c_str());
        return true;
    }
    if (verb == "players") {
        play_.SetPlayerCount(static_cast<int>(Number(a[0])));
        log_.Line("%u player(s)", Number(a[0]));
        return true;
    }
    if (verb == "score") {
        play_.SetScore(static_cast<int>(Number(a[0])), Number(a[1]));
        log_.Line("player %u scores %u", Number(a[0]), Number(a[1]));
        return true;
    }
    if (verb == "create") {
        if (!module_.Has(entry::kCreateRunObject)) {
            return Skip(ModuleBinding::MissingText(entry::kCreateRunObject));
        }
        return play_.Create() || Fail(step, "no object was created");
    }
    if (verb == "destroy") {
        return play_.Destroy() || Fail(step, "no object was destroyed");
    }
    if (verb == "frames") {
        if (!play_.Live()) {
            return Fail(step, "there is no object: create one first");
        }
        if (!module_.Has(entry::kHandleRunObject)) {
            Skip(ModuleBinding::MissingText(entry::kHandleRunObject) + ": frames run without it");
        }
        const uint32_t count = Number(a[0]);
        // The counter is a running total, so this step's dialogs are the difference from the value
        // taken here.
        const int dialogsBefore = PlayFace::Counts().dialogs;
        std::string results;
        const bool ran = WithNameAnswers(step, [&] {
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t handled = play_.Frame();
                if (handled != 0 && results.size() < 64) {
                    results += (results.empty() ? "" : ", ") + std::to_string(handled);
                }
            }
            return true;
        });
        log_.Line("ran %u frame(s)%s%s; %d name dialog(s)", count,
                  results.empty() ? "" : "; HandleRunObject gave ", results.c_str(),
                  PlayFace::Counts().dialogs - dialogsBefore);
        return ran;
    }
    if (verb == "answer") {
        answers_.push_back(a[0]);
        log_.Line("the next name dialog will be answered with \"%s\"", a[0].c_str());
        return true;
    }
    if (verb == "action") {
        const ActionName* action = FindAction(a[0]);
        if (!module_.Routines()) {
            return Skip(ModuleBinding::MissingText(entry::kGetRunObjectInfos));
        }
        const EventArgument first = Argument(action->kinds[0], a.size() > 1 ? a[1] : "");
        const EventArgument second = Argument(action->kinds[1], a.size() > 2 ? a[2] : "");
        const int redraws = PlayFace::Counts().redraws;
        const bool fired =
            WithNameAnswers(step, [&] { return play_.FireAction(action->code, first, second); });
        if (!fired) {
            return Fail(step, "the action was not fired");
        }
        std::string shown;
        for (size_t k = 1; k < a.size(); ++k) {
            shown += " " + a[k];
        }
        log_.Line("action %s%s: %d redraw(s) asked", a[0].c_str(), shown.c_str(),
                  PlayFace::Counts().redraws - redraws);
        return true;
    }
    if (verb == "print") {
        if (a[0] == "table") {
            play_.PrintTable();
        } else if (a[0] == "conditions") {
            play_.PrintConditions();
        } else if (a[0] == "expressions") {
            play_.PrintExpressions();
        } else if (a[0] == "file") {
            PrintScoreFile();
        } else if (a[0] == "menus") {
            editor_.PrintMenus();
        } else if (a[0] == "settings") {
            editor_.PrintSettings();
        } else if (a[0] == "module") {
            PrintModule();
        } else {
            // "status" lands here, and so does any word not matched above.
            for (const std::string& line : play_.StatusLines()) {
                log_.Text(line);
            }
        }
        return true;
    }
    if (verb == "screenshot") {
        if (!module_.Has(entry::kDisplayRunObject)) {
            // The skip is logged and counted, but the step goes on and still saves a picture.
            Skip(ModuleBinding::MissingText(entry::kDisplayRunObject) +
                 ": the picture shows the empty frame");
        }
        play_.Render();
        return SavePicture(play_.FrameBitmap(), a[0]) || Fail(step, "no picture");
    }
    if (verb == "window-shot") {
        if (view_ == nullptr) {
            return Skip("no sandbox window is open for " + a[0]);
        }
        ShowView();
        BringToFront(view_);
        RedrawWindow(view_, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const std::string path = PicturePathFor(a[0]);
        if (!SaveWindowPng(view_, path)) {
            return Fail(step, "could not write " + path);
        }
        pictures_.push_back(path);
        log_.Line("picture written: %s", path.c_str());
        return true;
    }
    if (verb == "setup") {
        if (!module_.Has(entry::kSelectPopup)) {
            return Skip(ModuleBinding::MissingText(entry::kSelectPopup));
        }
        return WithSetupDialog(step, [&](uint32_t& result) { return editor_.Setup(result); });
    }
    if (verb == "new-object") {
        if (!module_.Has(entry::kCreateObject)) {
            return Skip(ModuleBinding::MissingText(entry::kCreateObject));
        }
        return WithSetupDialog(step, [&](uint32_t& result) { return editor_.NewObject(result); });
    }
    if (verb == "resize") {
        if (!editor_.Resize(static_cast<int>(Number(a[0])), static_cast<int>(Number(a[1])))) {
            return Skip("resize");
        }
        log_.Line("ModifyObject: the object is now %d x %d", editor_.Settings().width,
                  editor_.Settings().height);
        return true;
    }
    if (verb == "rect") {
        RECT rect{};
        const int left = static_cast<int32_t>(Number(a[0]));
        const int top = static_cast<int32_t>(Number(a[1]));
        if (!editor_.ObjectRect(left, top, rect)) {
            return Skip("rect");
        }
        log_.Line("GetObjectRect: %ld,%ld to %ld,%ld", rect.left, rect.top, rect.right,
                  rect.bottom);
        return true;
    }
    if (verb == "preview") {
        RECT rect{kPreviewLeft, kPreviewTop, kPreviewLeft + editor_.Settings().width,
                  kPreviewTop + editor_.Settings().height};
        // The result is not tested, which is why rect is filled from the settings first.
        editor_.ObjectRect(kPreviewLeft, kPreviewTop, rect);
        DrawingSurface surface(rect.right + kPreviewLeft, rect.bottom + kPreviewTop,
                               RGB(255, 255, 255));
        const UniqueBrush frame(CreateSolidBrush(RGB(160, 160, 160)));
        RECT outline{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
        FrameRect(surface.dc, &outline, frame.get());
        if (!editor_.Preview(surface.dc, rect.left, rect.top)) {
            return Skip("preview");
        }
        return SavePicture(surface.bitmap, a[0]) || Fail(step, "no picture");
    }
    if (verb == "icon") {
        HBITMAP made = nullptr;
        if (!editor_.Icon(made)) {
            // A missing icon is a failure when the module has the entry point and a skip when it
            // lacks it.
            return module_.Has(entry::kMakeIcon) ? Fail(step, "no icon") : Skip("icon");
        }
        const UniqueBitmap icon(made);
        return SavePicture(icon.get(), a[0]) || Fail(step, "no picture");
    }
    if (verb == "describe") {
        std::string description;
        if (!editor_.Describe(a[0].c_str(), description)) {
            return Skip("describe");
        }
        log_.Line("GetDesc: \"%s\"", description.c_str());
        return true;
    }
    if (verb == "popup") {
        std::vector<std::string> items;
        if (!editor_.Popup(items)) {
            return Skip("popup");
        }
        log_.Line("the object's popup menu after AppendPopup:");
        for (const std::string& item : items) {
            log_.Text("  " + item);
        }
        return true;
    }
    // Reached when no branch knew the verb, so a misspelt verb counts as a failure and not as a
    // skip.
    return Fail(step, "this step is not known to the runner");
}

void Session::PrintScoreFile() {
    log_.Line("section [%s] of %s:", section_.c_str(), ScoreFilePath().c_str());
    const std::vector<std::string> lines = ScoreFileSection(section_.c_str());
    if (lines.empty()) {
        log_.Line("  (empty)");
    }
    for (const std::string& line : lines) {
        log_.Text("  " + line);
    }
}

void Session::PrintModule() {
    log_.Line("module %s", module_.Path().c_str());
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
