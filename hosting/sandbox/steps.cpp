/*
 * Defines the script's verbs in one table and checks and runs steps by it. ReadScript splits the
 * text and has CheckSteps drop each step with an unknown verb or bad arguments, leaving an error
 * in its place. RunStep later finds the verb again and calls its handler, which works on the
 * session and reports through the context. Handlers index and convert their arguments without
 * testing them again, so a script must pass CheckSteps before it runs. A handler gives false to
 * stop the script; a skip gives true and lets it go on.
 */
#include "hosting/sandbox/steps.h"

#include <algorithm>

#include "hiscore/win32/owned.h"
#include "hosting/automation/gui_driver.h"
#include "hosting/automation/picture.h"
#include "hosting/automation/screen_capture.h"
#include "hosting/sandbox/actions.h"
#include "hosting/sandbox/find_row.h"
#include "hosting/sandbox/host_printouts.h"
#include "hosting/sandbox/view_pump.h"
#include "hosting/standin/hostlib/host_session.h"
#include "hosting/standin/hostlib/score_file.h"

namespace {

using Args = const std::vector<std::string>&;

// The largest value of a uint32_t, which is what Number() gives. The bounds are 64-bit so that
// this one and the negative ones of CheckPlace go through the same NeedNumber.
constexpr int64_t kScoreMax = 4294967295LL;
constexpr int64_t kFramesMax = 1000000;
// The object's place in the preview picture, used again as the margin to its right and below it.
constexpr int kPreviewLeft = 20;
constexpr int kPreviewTop = 20;

// A number that the script's check has accepted already.
uint32_t Number(const std::string& text) {
    // Stays 0 if the parser stores nothing; its result is not looked at, because the verb's check
    // has refused bad text earlier.
    uint32_t value = 0;
    ParseEventNumber(text, value);
    return value;
}

// Gives "" for a number in range, otherwise the whole message. With bounds 0 and 4, "5" ends in:
// from 0 to 4: "5" is too large; a word ends in: from 0 to 4, not "word".
std::string NeedNumber(const std::string& text, int64_t low, int64_t high, const char* what) {
    int64_t value = 0;
    const NumberReading reading = ReadNumber(text, low, high, value);
    if (reading == NumberReading::kInRange) {
        return "";
    }
    const std::string wanted = std::string(what) + " must be a number from " + std::to_string(low) +
                               " to " + std::to_string(high);
    if (reading == NumberReading::kNotANumber) {
        return wanted + ", not \"" + text + "\"";
    }
    return wanted + ": \"" + text + "\" is too " +
           (reading == NumberReading::kTooLarge ? "large" : "small");
}

// Reports one problem at a time: the second number is read only when the first is good. It needs
// two arguments, which the table's least count ensures.
std::string NeedTwoNumbers(Args a, int64_t low, int64_t high, const char* first,
                           const char* second) {
    const std::string problem = NeedNumber(a[0], low, high, first);
    return problem.empty() ? NeedNumber(a[1], low, high, second) : problem;
}

// Builds the list of choices while it searches, so the list is complete exactly when no choice
// matched and the message needs it. For the word "yes" the button's message reads: the button is
// one of ok, cancel, not "yes".
std::string Choice(const std::string& word, const std::vector<const char*>& choices,
                   const char* what) {
    std::string list;
    for (const char* choice : choices) {
        if (word == choice) {
            return "";
        }
        list += list.empty() ? "" : ", ";
        list += choice;
    }
    return std::string(what) + " is one of " + list + ", not \"" + word + "\"";
}

// Describes an action by its parameter kinds, where kind 0 marks an unused place. The counter
// picks the joining word: the first kind found follows "takes", the next follows "and"; with none
// found the text says "takes nothing".
std::string ActionUsage(const ActionName& action) {
    std::string usage = std::string("action ") + action.name;
    int count = 0;
    for (uint16_t kind : action.kinds) {
        if (kind != 0) {
            usage += std::string(count++ == 0 ? " takes " : " and ") + KindOf(kind).article;
        }
    }
    return count == 0 ? usage + " takes nothing" : usage;
}

std::string CheckAction(Args args) {
    const ActionName* action = FindAction(args[0]);
    if (action == nullptr) {
        return "there is no action \"" + args[0] + "\"";
    }
    // Counts the kinds in use. With one kind set and the other 0 this is 1, so the step must have
    // two arguments: the action's name and one parameter.
    const size_t wanted = (action->kinds[0] != 0 ? 1u : 0u) + (action->kinds[1] != 0 ? 1u : 0u);
    if (args.size() - 1 != wanted) {
        return ActionUsage(*action);
    }
    // Takes kinds from the front, so an action with one parameter must have its kind in kinds[0].
    // The parameters sit one place further on in args, after the name.
    for (size_t k = 0; k < wanted; ++k) {
        const std::string problem = ParameterProblem(KindOf(action->kinds[k]), args[k + 1]);
        if (!problem.empty()) {
            return ActionUsage(*action) + ": " + problem;
        }
    }
    return "";
}

std::string CheckPlayers(Args a) {
    return NeedNumber(a[0], 0, 4, "the number of players");
}

std::string CheckScore(Args a) {
    const std::string player = NeedNumber(a[0], 1, 4, "the player");
    return player.empty() ? NeedNumber(a[1], 0, kScoreMax, "the score") : player;
}

std::string CheckFrames(Args a) {
    return NeedNumber(a[0], 1, kFramesMax, "the number of frames");
}

// Looks at the first word only; the optional second one is a picture's file name and is taken as
// it is.
std::string CheckButton(Args a) {
    return Choice(a[0], {"ok", "cancel"}, "the button");
}

std::string CheckSize(Args a) {
    return NeedTwoNumbers(a, 1, 32767, "the width", "the height");
}

std::string CheckPlace(Args a) {
    return NeedTwoNumbers(a, -32768, 32767, "the left", "the top");
}

// What is wrong with the step's arguments, or "" when its verb takes them.
std::string ArgumentProblem(const StepVerb& verb, const std::vector<std::string>& args) {
    if (args.size() < verb.least || args.size() > verb.most) {
        return std::string("usage: ") + verb.usage;
    }
    return verb.check != nullptr ? verb.check(args) : "";
}

// What the print step shows.
struct PrintTarget {
    const char* what;
    void (*print)(Session& session);
};

// Built on the first call and kept until the program ends, so a pointer to a row stays valid. A
// new row is at once accepted by CheckPrint and run by Print; only the usage text in StepVerbs
// must be extended by hand.
const std::vector<PrintTarget>& PrintTargets() {
    static const std::vector<PrintTarget> targets = {
        {"table", [](Session& s) { s.Play().PrintTable(); }},
        {"conditions", [](Session& s) { s.Play().PrintConditions(); }},
        {"expressions", [](Session& s) { s.Play().PrintExpressions(); }},
        {"file", [](Session& s) { PrintScoreFileSection(s.Out(), s.Section()); }},
        {"menus", [](Session& s) { s.Editor().PrintMenus(); }},
        {"settings", [](Session& s) { s.Editor().PrintSettings(); }},
        {"status",
         [](Session& s) {
             for (const std::string& line : s.Play().StatusLines()) {
                 s.Out().Text(line);
             }
         }},
        {"module", [](Session& s) { PrintModuleEntries(s.Out(), s.Module()); }},
    };
    return targets;
}

std::string CheckPrint(Args a) {
    // Takes the words from the table itself, so that the check accepts exactly what Print can
    // find.
    std::vector<const char*> choices;
    for (const PrintTarget& target : PrintTargets()) {
        choices.push_back(target.what);
    }
    return Choice(a[0], choices, "what to print");
}

// Runs a step body while the queued names answer the module's name dialogs; the step fails
// unless each dialog took its answer.
bool AnswerNameDialogs(StepContext& c, const Step& step, const std::function<bool()>& body) {
    const NameAnswers answered = WithNameAnswers(c.session.Answers(), c.session.Out(), body);
    // The body has run by now, so what it did and logged stands even when the step fails here. Its
    // own result counts only if the dialogs were answered.
    if (!answered.allAnswered) {
        return c.report.Fail(step, "a name dialog was not answered as the script wanted");
    }
    return answered.result;
}

// Runs a setup entry point while its dialog's button is pressed as the step says; the step
// fails unless the dialog closed through that button.
bool AnswerSetupDialog(StepContext& c, const Step& step,
                       const std::function<bool(uint32_t&)>& body) {
    // Anything but "ok" means Cancel; CheckButton has let only "ok" and "cancel" through.
    const int button = step.args[0] == "ok" ? IDOK : IDCANCEL;
    const std::string picture =
        step.args.size() > 1 ? c.session.Pictures().PathFor(step.args[1]) : "";
    const SetupAnswer answer = WithSetupDialog(button, picture, c.press, body);
    if (!answer.called) {
        return true;
    }
    if (!answer.opened) {
        return c.report.Fail(step, "the setup dialog did not open");
    }
    // The picture is dealt with before the failure below, so one that was written is still listed
    // when the step then fails. A picture that could not be written is logged but does not fail
    // the step.
    if (!picture.empty()) {
        if (answer.pictured) {
            c.session.Pictures().Keep(picture);
            if (!answer.lacking.empty()) {
                c.session.Out().Line("the picture %s does not show %s", ShownPath(picture).c_str(),
                                     answer.lacking.c_str());
            }
        } else {
            c.session.Out().Line("could not write the picture %s", ShownPath(picture).c_str());
        }
    }
    if (!answer.failure.empty()) {
        return c.report.Fail(step, answer.failure);
    }
    c.session.Out().Line("%s: the setup dialog opened; pressed %s; the entry point gave %u",
                         step.verb.c_str(), button == IDOK ? "OK" : "Cancel", answer.result);
    return true;
}

bool SetSection(StepContext& c, const Step& step) {
    Session& session = c.session;
    session.SetSection(step.args[0]);
    session.Out().Line("the application's section is now [%s]", session.Section().c_str());
    return true;
}

bool ForgetSection(StepContext& c, const Step&) {
    Session& session = c.session;
    RemoveScoreFileSection(session.Section().c_str());
    session.Out().Line("removed the section [%s] from the score file", session.Section().c_str());
    return true;
}

bool SetPlayers(StepContext& c, const Step& step) {
    Session& session = c.session;
    session.Play().SetPlayerCount(static_cast<int>(Number(step.args[0])));
    session.Out().Line("%u player(s)", Number(step.args[0]));
    return true;
}

bool SetScore(StepContext& c, const Step& step) {
    Session& session = c.session;
    session.Play().SetScore(static_cast<int>(Number(step.args[0])), Number(step.args[1]));
    session.Out().Line("player %u scores %u", Number(step.args[0]), Number(step.args[1]));
    return true;
}

bool CreatePlayObject(StepContext& c, const Step& step) {
    Session& session = c.session;
    // A module without the entry point is a skip and the script goes on; a module that has it but
    // creates nothing fails the step and stops the script.
    if (!session.Module().Has(entry::kCreateRunObject)) {
        return c.report.Skip(ModuleBinding::MissingText(entry::kCreateRunObject));
    }
    return session.Play().Create() || c.report.Fail(step, "no object was created");
}

bool DestroyPlayObject(StepContext& c, const Step& step) {
    Session& session = c.session;
    return session.Play().Destroy() || c.report.Fail(step, "no object was destroyed");
}

bool RunFrames(StepContext& c, const Step& step) {
    Session& session = c.session;
    if (!session.Play().Live()) {
        return c.report.Fail(step, "there is no object: create one first");
    }
    if (!session.Module().Has(entry::kHandleRunObject)) {
        // The result is dropped on purpose of the flow: the notice is logged and counted, and the
        // frames run all the same.
        c.report.Skip(ModuleBinding::MissingText(entry::kHandleRunObject) +
                      ": frames run without it");
    }
    const uint32_t count = Number(step.args[0]);
    // The host's counter runs on across steps, so the step's own share is the difference: 3 before
    // and 5 after means 2 dialogs.
    const int dialogsBefore = session.Host().routines.dialogs;
    std::string results;
    // What ran is told first, then how each name dialog was answered, then a failure, if any.
    return AnswerNameDialogs(c, step, [&] {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t handled = session.Play().Frame();
            // Keeps the line short over many frames: zero results are left out, and once the list
            // has 64 characters no more are added. The length is tested before adding, so the last
            // number may carry it a little past 64.
            if (handled != 0 && results.size() < 64) {
                results += (results.empty() ? "" : ", ") + std::to_string(handled);
            }
        }
        session.Out().Line("ran %u frame(s)%s%s; %d name dialog(s)", count,
                           results.empty() ? "" : "; HandleRunObject gave ", results.c_str(),
                           session.Host().routines.dialogs - dialogsBefore);
        return true;
    });
}

bool QueueAnswer(StepContext& c, const Step& step) {
    Session& session = c.session;
    // Only queues the name, so this step must come before the one whose dialog it answers. Several
    // names are used in the order they were queued.
    session.Answers().push_back(step.args[0]);
    session.Out().Line("the next name dialog will be answered with \"%s\"", step.args[0].c_str());
    return true;
}

bool FireAction(StepContext& c, const Step& step) {
    Session& session = c.session;
    const auto& a = step.args;
    // Not tested for null, because CheckAction has refused unknown names.
    const ActionName* action = FindAction(a[0]);
    if (!session.Module().Routines()) {
        return c.report.Skip(ModuleBinding::MissingText(entry::kGetRunObjectInfos));
    }
    // An action may take fewer than two parameters; a missing one goes in as empty text with its
    // kind, so that both arguments are always made.
    const EventArgument first = ArgumentOf(action->kinds[0], a.size() > 1 ? a[1] : "");
    const EventArgument second = ArgumentOf(action->kinds[1], a.size() > 2 ? a[2] : "");
    // Remembered before firing, since the host's counter is not reset for each step.
    const int redraws = session.Host().routines.redraws;
    const bool fired = AnswerNameDialogs(
        c, step, [&] { return session.Play().FireAction(action->code, first, second); });
    if (!fired) {
        return c.report.Fail(step, "the action was not fired");
    }
    std::string shown;
    for (size_t k = 1; k < a.size(); ++k) {
        shown += " " + a[k];
    }
    session.Out().Line("action %s%s: %d redraw(s) asked", a[0].c_str(), shown.c_str(),
                       session.Host().routines.redraws - redraws);
    return true;
}

bool Print(StepContext& c, const Step& step) {
    Session& session = c.session;
    if (const PrintTarget* target = FindRow(PrintTargets(), &PrintTarget::what, step.args[0]);
        target != nullptr) {
        target->print(session);
    }
    return true;
}

bool SaveScreenshot(StepContext& c, const Step& step) {
    Session& session = c.session;
    if (!session.Module().Has(entry::kDisplayRunObject)) {
        c.report.Skip(ModuleBinding::MissingText(entry::kDisplayRunObject) +
                      ": the picture shows the empty frame");
    }
    // Draws a new frame first, so the picture shows the present state and not the last frame
    // drawn.
    session.Play().Render();
    return session.Pictures().Save(session.Play().FrameBitmap(), step.args[0]) ||
           c.report.Fail(step, "no picture");
}

bool SaveWindowShot(StepContext& c, const Step& step) {
    Session& session = c.session;
    if (session.View() == nullptr) {
        return c.report.Skip("no sandbox window is open for " + step.args[0]);
    }
    ShowWindowNow(session.View());
    BringToFront(session.View());
    // RDW_UPDATENOW has the window and its children painted before the call returns, so the
    // capture below does not find a paint still pending.
    RedrawWindow(session.View(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::string path = session.Pictures().PathFor(step.args[0]);
    if (!SaveWindowPng(session.View(), path)) {
        return c.report.Fail(step, "could not write " + ShownPath(path));
    }
    // SaveWindowPng writes the file itself, so the picture is entered here instead of through
    // Save, and only once it is written.
    session.Pictures().Keep(path);
    return true;
}

bool RunSetup(StepContext& c, const Step& step) {
    Session& session = c.session;
    // Asked before the dialog is awaited, so that a module without the entry point counts as a
    // skip and not as a dialog that did not open.
    if (!session.Module().Has(entry::kSelectPopup)) {
        return c.report.Skip(ModuleBinding::MissingText(entry::kSelectPopup));
    }
    return AnswerSetupDialog(c, step,
                             [&](uint32_t& result) { return session.Editor().Setup(result); });
}

bool RunNewObject(StepContext& c, const Step& step) {
    Session& session = c.session;
    if (!session.Module().Has(entry::kCreateObject)) {
        return c.report.Skip(ModuleBinding::MissingText(entry::kCreateObject));
    }
    return AnswerSetupDialog(c, step,
                             [&](uint32_t& result) { return session.Editor().NewObject(result); });
}

bool Resize(StepContext& c, const Step& step) {
    Session& session = c.session;
    if (!session.Editor().Resize(static_cast<int>(Number(step.args[0])),
                                 static_cast<int>(Number(step.args[1])))) {
        return c.report.Skip("resize");
    }
    session.Out().Line("ModifyObject: the object is now %d x %d", session.Editor().Settings().width,
                       session.Editor().Settings().height);
    return true;
}

bool ReadObjectRect(StepContext& c, const Step& step) {
    Session& session = c.session;
    RECT rect{};
    // Number() gives an unsigned value; the cast reads the same bits as signed, so 4294967291
    // becomes -5. CheckPlace allows such places left of or above the origin.
    const int left = static_cast<int32_t>(Number(step.args[0]));
    const int top = static_cast<int32_t>(Number(step.args[1]));
    if (!session.Editor().ObjectRect(left, top, rect)) {
        return c.report.Skip("rect");
    }
    session.Out().Line("GetObjectRect: %ld,%ld to %ld,%ld", rect.left, rect.top, rect.right,
                       rect.bottom);
    return true;
}

bool SavePreview(StepContext& c, const Step& step) {
    Session& session = c.session;
    // Filled in from the settings first, so there is a usable rectangle if ObjectRect leaves it
    // untouched; its result is not needed here.
    RECT rect{kPreviewLeft, kPreviewTop, kPreviewLeft + session.Editor().Settings().width,
              kPreviewTop + session.Editor().Settings().height};
    session.Editor().ObjectRect(kPreviewLeft, kPreviewTop, rect);
    // Adds the margin on the far sides too: an object 100 wide runs from 20 to 120 and gets a
    // surface 140 wide.
    DrawingSurface surface(rect.right + kPreviewLeft, rect.bottom + kPreviewTop,
                           RGB(255, 255, 255));
    const UniqueBrush frame(CreateSolidBrush(RGB(160, 160, 160)));
    // FrameRect draws its one-pixel border inside the rectangle it is given, so growing the
    // rectangle by one on each side puts the line just around the object and not over its edge.
    RECT outline{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
    FrameRect(surface.dc, &outline, frame.get());
    if (!session.Editor().Preview(surface.dc, rect.left, rect.top)) {
        return c.report.Skip("preview");
    }
    return session.Pictures().Save(surface.bitmap, step.args[0]) ||
           c.report.Fail(step, "no picture");
}

bool SaveIcon(StepContext& c, const Step& step) {
    Session& session = c.session;
    UniqueBitmap icon;
    if (!session.Editor().Icon(icon)) {
        // Tells the two causes apart: with the entry point present the module gave no icon, which
        // fails the step; without it the step is skipped.
        return session.Module().Has(entry::kMakeIcon) ? c.report.Fail(step, "no icon")
                                                      : c.report.Skip("icon");
    }
    return session.Pictures().Save(icon.get(), step.args[0]) || c.report.Fail(step, "no picture");
}

bool Describe(StepContext& c, const Step& step) {
    Session& session = c.session;
    std::string description;
    if (!session.Editor().Describe(step.args[0].c_str(), description)) {
        return c.report.Skip("describe");
    }
    session.Out().Line("GetDesc: \"%s\"", description.c_str());
    return true;
}

bool ShowPopup(StepContext& c, const Step&) {
    Session& session = c.session;
    std::vector<std::string> items;
    if (!session.Editor().Popup(items)) {
        return c.report.Skip("popup");
    }
    session.Out().Line("the object's popup menu after AppendPopup:");
    for (const std::string& item : items) {
        session.Out().Text("  " + item);
    }
    return true;
}
} // namespace

// Each row holds the verb, its least and most argument counts, the usage text shown when the count
// is wrong, the check of the values (null when any text will do) and the handler. The table is
// built once, so the pointers FindStepVerb gives stay valid.
const std::vector<StepVerb>& StepVerbs() {
    static const std::vector<StepVerb> verbs = {
        {"section", 1, 1, "section NAME", nullptr, SetSection},
        {"forget", 0, 0, "forget", nullptr, ForgetSection},
        {"players", 1, 1, "players COUNT", CheckPlayers, SetPlayers},
        {"score", 2, 2, "score PLAYER VALUE", CheckScore, SetScore},
        {"create", 0, 0, "create", nullptr, CreatePlayObject},
        {"destroy", 0, 0, "destroy", nullptr, DestroyPlayObject},
        {"frames", 1, 1, "frames COUNT", CheckFrames, RunFrames},
        {"answer", 1, 1, "answer NAME", nullptr, QueueAnswer},
        {"action", 1, 3, "action NAME [PARAMETER [PARAMETER]]", CheckAction, FireAction},
        {"print", 1, 1, "print table|conditions|expressions|file|menus|settings|status|module",
         CheckPrint, Print},
        {"screenshot", 1, 1, "screenshot FILE.png", nullptr, SaveScreenshot},
        {"window-shot", 1, 1, "window-shot FILE.png", nullptr, SaveWindowShot},
        {"setup", 1, 2, "setup ok|cancel [FILE.png]", CheckButton, RunSetup},
        {"new-object", 1, 2, "new-object ok|cancel [FILE.png]", CheckButton, RunNewObject},
        {"resize", 2, 2, "resize WIDTH HEIGHT", CheckSize, Resize},
        {"rect", 2, 2, "rect LEFT TOP", CheckPlace, ReadObjectRect},
        {"preview", 1, 1, "preview FILE.png", nullptr, SavePreview},
        {"icon", 1, 1, "icon FILE.png", nullptr, SaveIcon},
        {"describe", 1, 1, "describe TEXT", nullptr, Describe},
        {"popup", 0, 0, "popup", nullptr, ShowPopup},
    };
    return verbs;
}

const StepVerb* FindStepVerb(const std::string& verb) {
    return FindRow(StepVerbs(), &StepVerb::verb, verb);
}

// Keeps the good steps in their order and turns each bad one into an error, so a single pass tells
// of all the bad lines and not just the first.
void CheckSteps(Script& script) {
    std::vector<Step> known;
    for (Step& step : script.steps) {
        const StepVerb* verb = FindStepVerb(step.verb);
        if (verb == nullptr) {
            script.errors.push_back({step.line, "no step \"" + step.verb + "\""});
            continue;
        }
        const std::string problem = ArgumentProblem(*verb, step.args);
        if (!problem.empty()) {
            script.errors.push_back({step.line, step.verb + ": " + problem});
            continue;
        }
        known.push_back(std::move(step));
    }
    script.steps = std::move(known);
    std::stable_sort(script.errors.begin(), script.errors.end(),
                     [](const ScriptError& a, const ScriptError& b) { return a.line < b.line; });
}

Script ReadScript(const std::string& text) {
    Script script = ParseScript(text);
    CheckSteps(script);
    return script;
}

bool RunStep(StepContext& context, const Step& step) {
    const StepVerb* verb = FindStepVerb(step.verb);
    // Only the verb is tested again here; the arguments go to the handler as they are.
    if (verb == nullptr) {
        return context.report.Fail(step, "this step is not known to the runner");
    }
    return verb->run(context, step);
}
