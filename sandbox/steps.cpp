/*
 * Holds the table of script verbs, the checks of their arguments and the Session methods that
 * carry them out. A row of StepVerbs ties a verb to its smallest and largest argument count, a
 * usage text, an optional check and the method to run. A check returns an empty string for good
 * arguments and otherwise a message; it has to come before the method, because the methods read
 * arguments by index and convert them without reporting errors. The methods return true for done
 * or skipped and false for a failure, with Skip and Fail keeping the counts.
 */
#include "sandbox/steps.h"

#include "module/owned.h"
#include "sandbox/find_row.h"
#include "sandbox/session.h"
#include "automation/gui_driver.h"
#include "automation/picture.h"

namespace {

using Args = const std::vector<std::string>&;

// The largest unsigned 32-bit value, so an accepted score fits the uint32_t that Number returns.
constexpr int64_t kScoreMax = 4294967295LL;
constexpr int64_t kFramesMax = 1000000;
constexpr int kPreviewLeft = 20;
constexpr int kPreviewTop = 20;

// A number that the script's check has accepted already.
uint32_t Number(const std::string& text) {
    uint32_t value = 0;
    ParseEventNumber(text, value);
    return value;
}

// An empty result means the text was accepted. Otherwise it is a full message: "7" checked against
// 0 to 4 gives: the number of players must be a number from 0 to 4, not "7".
std::string NeedNumber(const std::string& text, int64_t low, int64_t high, const char* what) {
    int64_t value = 0;
    if (ParseNumber(text, low, high, value)) {
        return "";
    }
    return std::string(what) + " must be a number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", not \"" + text + "\"";
}

// Reports one problem at a time: the second number is not looked at until the first is good. Both
// arguments must be present.
std::string NeedTwoNumbers(Args a, int64_t low, int64_t high, const char* first,
                           const char* second) {
    const std::string problem = NeedNumber(a[0], low, high, first);
    return problem.empty() ? NeedNumber(a[1], low, high, second) : problem;
}

// Returns an empty string on a match. Otherwise the list built along the way goes into the
// message: "yes" for the button gives: the button is one of ok, cancel, not "yes".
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

// A kind of 0 marks an unused parameter slot and is passed over. The count picks the joining word,
// " takes " before the first parameter and " and " before the second, and when it stays 0 the text
// ends in "takes nothing".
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
    // The action's own name is args[0], so the parameters number args.size() - 1. An action with
    // two kinds therefore needs three arguments.
    const size_t wanted = (action->kinds[0] != 0 ? 1u : 0u) + (action->kinds[1] != 0 ? 1u : 0u);
    if (args.size() - 1 != wanted) {
        return ActionUsage(*action);
    }
    // Slot k is matched with argument k + 1, which relies on the kinds being filled from the
    // front: an action with one parameter must have it in slot 0.
    for (size_t k = 0; k < wanted; ++k) {
        const ParameterKind& kind = KindOf(action->kinds[k]);
        if (!kind.fits(args[k + 1])) {
            return ActionUsage(*action) + ": \"" + args[k + 1] + "\" is not " + kind.expected;
        }
    }
    return "";
}

std::string CheckPlayers(Args a) {
    return NeedNumber(a[0], 0, 4, "the number of players");
}

// The player is checked first, and the score is looked at once the player is good. Players count
// from 1 here, whereas CheckPlayers lets the number of players be 0.
std::string CheckScore(Args a) {
    const std::string player = NeedNumber(a[0], 1, 4, "the player");
    return player.empty() ? NeedNumber(a[1], 0, kScoreMax, "the score") : player;
}

std::string CheckFrames(Args a) {
    return NeedNumber(a[0], 1, kFramesMax, "the number of frames");
}

// Looks at the first argument alone; the optional picture name is not checked here.
std::string CheckButton(Args a) {
    return Choice(a[0], {"ok", "cancel"}, "the button");
}

std::string CheckSize(Args a) {
    return NeedTwoNumbers(a, 1, 32767, "the width", "the height");
}

// The bounds are those of a signed 16-bit number, so negative places are allowed, unlike the sizes
// in CheckSize.
std::string CheckPlace(Args a) {
    return NeedTwoNumbers(a, -32768, 32767, "the left", "the top");
}

// What the print step shows.
struct PrintTarget {
    const char* what;
    // A plain function pointer, so the lambdas in the table must not capture anything; they get
    // all they need from the session.
    void (*print)(Session& session);
};

// CheckPrint and Session::Print both read this table, so a word that passes the check also has
// something to print. It is built on the first call and lives until the program ends, which keeps
// references and row pointers valid.
const std::vector<PrintTarget>& PrintTargets() {
    static const std::vector<PrintTarget> targets = {
        {"table", [](Session& s) { s.Play().PrintTable(); }},
        {"conditions", [](Session& s) { s.Play().PrintConditions(); }},
        {"expressions", [](Session& s) { s.Play().PrintExpressions(); }},
        {"file", [](Session& s) { s.PrintScoreFile(); }},
        {"menus", [](Session& s) { s.Editor().PrintMenus(); }},
        {"settings", [](Session& s) { s.Editor().PrintSettings(); }},
        {"status",
         [](Session& s) {
             for (const std::string& line : s.Play().StatusLines()) {
                 s.Out().Text(line);
             }
         }},
        {"module", [](Session& s) { s.PrintModule(); }},
    };
    return targets;
}

// Takes the choices from the table, so a new target is accepted and named in the error message
// without a change here.
std::string CheckPrint(Args a) {
    std::vector<const char*> choices;
    for (const PrintTarget& target : PrintTargets()) {
        choices.push_back(target.what);
    }
    return Choice(a[0], choices, "what to print");
}

} // namespace

// The argument counts must agree with what the check and the method index: both may read args[0]
// and args[1] without a size test. A null check means that the count is the one condition. The
// usage text of print repeats the words of PrintTargets by hand, so a new target has to be added
// in both places.
const std::vector<StepVerb>& StepVerbs() {
    static const std::vector<StepVerb> verbs = {
        {"section", 1, 1, "section NAME", nullptr, &Session::SetSection},
        {"forget", 0, 0, "forget", nullptr, &Session::ForgetSection},
        {"players", 1, 1, "players COUNT", CheckPlayers, &Session::SetPlayers},
        {"score", 2, 2, "score PLAYER VALUE", CheckScore, &Session::SetScore},
        {"create", 0, 0, "create", nullptr, &Session::CreateObject},
        {"destroy", 0, 0, "destroy", nullptr, &Session::DestroyObject},
        {"frames", 1, 1, "frames COUNT", CheckFrames, &Session::RunFrames},
        {"answer", 1, 1, "answer NAME", nullptr, &Session::QueueAnswer},
        {"action", 1, 3, "action NAME [PARAMETER [PARAMETER]]", CheckAction, &Session::FireAction},
        {"print", 1, 1, "print table|conditions|expressions|file|menus|settings|status|module",
         CheckPrint, &Session::Print},
        {"screenshot", 1, 1, "screenshot FILE.png", nullptr, &Session::SaveScreenshot},
        {"window-shot", 1, 1, "window-shot FILE.png", nullptr, &Session::SaveWindowShot},
        {"setup", 1, 2, "setup ok|cancel [FILE.png]", CheckButton, &Session::RunSetup},
        {"new-object", 1, 2, "new-object ok|cancel [FILE.png]", CheckButton,
         &Session::RunNewObject},
        {"resize", 2, 2, "resize WIDTH HEIGHT", CheckSize, &Session::Resize},
        {"rect", 2, 2, "rect LEFT TOP", CheckPlace, &Session::ReadObjectRect},
        {"preview", 1, 1, "preview FILE.png", nullptr, &Session::SavePreview},
        {"icon", 1, 1, "icon FILE.png", nullptr, &Session::SaveIcon},
        {"describe", 1, 1, "describe TEXT", nullptr, &Session::Describe},
        {"popup", 0, 0, "popup", nullptr, &Session::ShowPopup},
    };
    return verbs;
}

const StepVerb* FindStepVerb(const std::string& verb) {
    return FindRow(StepVerbs(), &StepVerb::verb, verb);
}

bool Session::SetSection(const Step& step) {
    section_ = step.args[0];
    // The host is given the member's text, not the step's, since the member outlives the step. It
    // has to be called again whenever section_ changes.
    host_.SetSection(section_.c_str());
    log_.Line("the application's section is now [%s]", section_.c_str());
    return true;
}

// Removes the stored section but leaves section_ as it is, so later steps go on using the same
// name.
bool Session::ForgetSection(const Step&) {
    RemoveScoreFileSection(section_.c_str());
    log_.Line("removed the section [%s] from the score file", section_.c_str());
    return true;
}

bool Session::SetPlayers(const Step& step) {
    play_.SetPlayerCount(static_cast<int>(Number(step.args[0])));
    log_.Line("%u player(s)", Number(step.args[0]));
    return true;
}

bool Session::SetScore(const Step& step) {
    play_.SetScore(static_cast<int>(Number(step.args[0])), Number(step.args[1]));
    log_.Line("player %u scores %u", Number(step.args[0]), Number(step.args[1]));
    return true;
}

bool Session::CreateObject(const Step& step) {
    if (!module_.Has(entry::kCreateRunObject)) {
        return Skip(ModuleBinding::MissingText(entry::kCreateRunObject));
    }
    return play_.Create() || Fail(step, "no object was created");
}

bool Session::DestroyObject(const Step& step) {
    return play_.Destroy() || Fail(step, "no object was destroyed");
}

// Without an object the step fails, but without the HandleRunObject entry point it is counted as
// skipped and the frames still run. The body returns true, so once the frames have started the
// step fails just when a name dialog was not answered.
bool Session::RunFrames(const Step& step) {
    if (!play_.Live()) {
        return Fail(step, "there is no object: create one first");
    }
    if (!module_.Has(entry::kHandleRunObject)) {
        Skip(ModuleBinding::MissingText(entry::kHandleRunObject) + ": frames run without it");
    }
    const uint32_t count = Number(step.args[0]);
    const int dialogsBefore = ObjectRoutines().dialogs;
    std::string results;
    // What ran is told first, then how each name dialog was answered, then a failure, if any.
    return WithNameAnswers(step, [&] {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t handled = play_.Frame();
            // Results of 0 are left out. The length is tested before adding, so the text can reach
            // 75 characters at most: 63, then a comma, a space and ten digits.
            if (handled != 0 && results.size() < 64) {
                results += (results.empty() ? "" : ", ") + std::to_string(handled);
            }
        }
        log_.Line("ran %u frame(s)%s%s; %d name dialog(s)", count,
                  results.empty() ? "" : "; HandleRunObject gave ", results.c_str(),
                  ObjectRoutines().dialogs - dialogsBefore);
        return true;
    });
}

bool Session::QueueAnswer(const Step& step) {
    answers_.push_back(step.args[0]);
    log_.Line("the next name dialog will be answered with \"%s\"", step.args[0].c_str());
    return true;
}

bool Session::FireAction(const Step& step) {
    const auto& a = step.args;
    // The pointer is used below without a null test; CheckAction has to have accepted the name
    // before this runs.
    const ActionName* action = FindAction(a[0]);
    if (!module_.Routines()) {
        return Skip(ModuleBinding::MissingText(entry::kGetRunObjectInfos));
    }
    const EventArgument first = ArgumentOf(action->kinds[0], a.size() > 1 ? a[1] : "");
    const EventArgument second = ArgumentOf(action->kinds[1], a.size() > 2 ? a[2] : "");
    // The counter is a running total, so the redraws asked by this action are the difference from
    // the value taken here.
    const int redraws = ObjectRoutines().redraws;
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
              ObjectRoutines().redraws - redraws);
    return true;
}

bool Session::Print(const Step& step) {
    if (const PrintTarget* target = FindRow(PrintTargets(), &PrintTarget::what, step.args[0]);
        target != nullptr) {
        target->print(*this);
    }
    return true;
}

bool Session::SaveScreenshot(const Step& step) {
    if (!module_.Has(entry::kDisplayRunObject)) {
        // The result is ignored on purpose: the notice is logged and counted, and the picture is
        // still rendered and saved.
        Skip(ModuleBinding::MissingText(entry::kDisplayRunObject) +
             ": the picture shows the empty frame");
    }
    play_.Render();
    return SavePicture(play_.FrameBitmap(), step.args[0]) || Fail(step, "no picture");
}

bool Session::SaveWindowShot(const Step& step) {
    if (view_ == nullptr) {
        return Skip("no sandbox window is open for " + step.args[0]);
    }
    // Lets the window handle its waiting messages first; the forced redraw after it then paints
    // the window and its children before the picture is taken.
    ShowView();
    BringToFront(view_);
    RedrawWindow(view_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::string path = PicturePathFor(step.args[0]);
    if (!SaveWindowPng(view_, path)) {
        return Fail(step, "could not write " + ShownPath(path));
    }
    // The list keeps the full path, while the log gets the form that ShownPath makes of it.
    pictures_.push_back(path);
    log_.Line("picture written: %s", ShownPath(path).c_str());
    return true;
}

bool Session::RunSetup(const Step& step) {
    if (!module_.Has(entry::kSelectPopup)) {
        return Skip(ModuleBinding::MissingText(entry::kSelectPopup));
    }
    return WithSetupDialog(step, [&](uint32_t& result) { return editor_.Setup(result); });
}

bool Session::RunNewObject(const Step& step) {
    if (!module_.Has(entry::kCreateObject)) {
        return Skip(ModuleBinding::MissingText(entry::kCreateObject));
    }
    return WithSetupDialog(step, [&](uint32_t& result) { return editor_.NewObject(result); });
}

bool Session::Resize(const Step& step) {
    if (!editor_.Resize(static_cast<int>(Number(step.args[0])),
                        static_cast<int>(Number(step.args[1])))) {
        return Skip("resize");
    }
    log_.Line("ModifyObject: the object is now %d x %d", editor_.Settings().width,
              editor_.Settings().height);
    return true;
}

bool Session::ReadObjectRect(const Step& step) {
    RECT rect{};
    // The cast gives a negative place its sign back: 4294967276 becomes -20.
    const int left = static_cast<int32_t>(Number(step.args[0]));
    const int top = static_cast<int32_t>(Number(step.args[1]));
    if (!editor_.ObjectRect(left, top, rect)) {
        return Skip("rect");
    }
    log_.Line("GetObjectRect: %ld,%ld to %ld,%ld", rect.left, rect.top, rect.right, rect.bottom);
    return true;
}

bool Session::SavePreview(const Step& step) {
    // Filled from the settings first because the result of ObjectRect is not tested. For an object
    // of 100 by 50 this gives 20,20 to 120,70, and the surface becomes 140 by 90, which leaves a
    // margin of 20 on each side.
    RECT rect{kPreviewLeft, kPreviewTop, kPreviewLeft + editor_.Settings().width,
              kPreviewTop + editor_.Settings().height};
    editor_.ObjectRect(kPreviewLeft, kPreviewTop, rect);
    DrawingSurface surface(rect.right + kPreviewLeft, rect.bottom + kPreviewTop,
                           RGB(255, 255, 255));
    const UniqueBrush frame(CreateSolidBrush(RGB(160, 160, 160)));
    // One pixel larger on each side, because FrameRect draws its border inside the rectangle it is
    // given; the grey line thus surrounds the object without covering it.
    RECT outline{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
    FrameRect(surface.dc, &outline, frame.get());
    if (!editor_.Preview(surface.dc, rect.left, rect.top)) {
        return Skip("preview");
    }
    return SavePicture(surface.bitmap, step.args[0]) || Fail(step, "no picture");
}

bool Session::SaveIcon(const Step& step) {
    UniqueBitmap icon;
    if (!editor_.Icon(icon)) {
        // Tells two cases apart: a module that has the entry point but gave no icon fails the
        // step, and one that lacks it skips the step.
        return module_.Has(entry::kMakeIcon) ? Fail(step, "no icon") : Skip("icon");
    }
    return SavePicture(icon.get(), step.args[0]) || Fail(step, "no picture");
}

bool Session::Describe(const Step& step) {
    std::string description;
    if (!editor_.Describe(step.args[0].c_str(), description)) {
        return Skip("describe");
    }
    log_.Line("GetDesc: \"%s\"", description.c_str());
    return true;
}

bool Session::ShowPopup(const Step&) {
    std::vector<std::string> items;
    // False counts as a skip, while a menu without items is still a success and logs just the
    // heading.
    if (!editor_.Popup(items)) {
        return Skip("popup");
    }
    log_.Line("the object's popup menu after AppendPopup:");
    for (const std::string& item : items) {
        log_.Text("  " + item);
    }
    return true;
}
