#include "hosting/sandbox/steps.h"

#include "hiscore/win32/owned.h"
#include "hosting/sandbox/find_row.h"
#include "hosting/sandbox/session.h"
#include "hosting/automation/gui_driver.h"
#include "hosting/automation/picture.h"

namespace {

using Args = const std::vector<std::string>&;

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

std::string NeedNumber(const std::string& text, int64_t low, int64_t high, const char* what) {
    int64_t value = 0;
    if (ParseNumber(text, low, high, value)) {
        return "";
    }
    return std::string(what) + " must be a number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", not \"" + text + "\"";
}

std::string NeedTwoNumbers(Args a, int64_t low, int64_t high, const char* first,
                           const char* second) {
    const std::string problem = NeedNumber(a[0], low, high, first);
    return problem.empty() ? NeedNumber(a[1], low, high, second) : problem;
}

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
    const size_t wanted = (action->kinds[0] != 0 ? 1u : 0u) + (action->kinds[1] != 0 ? 1u : 0u);
    if (args.size() - 1 != wanted) {
        return ActionUsage(*action);
    }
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

std::string CheckScore(Args a) {
    const std::string player = NeedNumber(a[0], 1, 4, "the player");
    return player.empty() ? NeedNumber(a[1], 0, kScoreMax, "the score") : player;
}

std::string CheckFrames(Args a) {
    return NeedNumber(a[0], 1, kFramesMax, "the number of frames");
}

std::string CheckButton(Args a) {
    return Choice(a[0], {"ok", "cancel"}, "the button");
}

std::string CheckSize(Args a) {
    return NeedTwoNumbers(a, 1, 32767, "the width", "the height");
}

std::string CheckPlace(Args a) {
    return NeedTwoNumbers(a, -32768, 32767, "the left", "the top");
}

// What the print step shows.
struct PrintTarget {
    const char* what;
    void (*print)(Session& session);
};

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

std::string CheckPrint(Args a) {
    std::vector<const char*> choices;
    for (const PrintTarget& target : PrintTargets()) {
        choices.push_back(target.what);
    }
    return Choice(a[0], choices, "what to print");
}

bool SetSection(Session& session, const Step& step) {
    session.SetSection(step.args[0]);
    session.Out().Line("the application's section is now [%s]", session.Section().c_str());
    return true;
}

bool ForgetSection(Session& session, const Step&) {
    RemoveScoreFileSection(session.Section().c_str());
    session.Out().Line("removed the section [%s] from the score file", session.Section().c_str());
    return true;
}

bool SetPlayers(Session& session, const Step& step) {
    session.Play().SetPlayerCount(static_cast<int>(Number(step.args[0])));
    session.Out().Line("%u player(s)", Number(step.args[0]));
    return true;
}

bool SetScore(Session& session, const Step& step) {
    session.Play().SetScore(static_cast<int>(Number(step.args[0])), Number(step.args[1]));
    session.Out().Line("player %u scores %u", Number(step.args[0]), Number(step.args[1]));
    return true;
}

bool CreatePlayObject(Session& session, const Step& step) {
    if (!session.Module().Has(entry::kCreateRunObject)) {
        return session.Skip(ModuleBinding::MissingText(entry::kCreateRunObject));
    }
    return session.Play().Create() || session.Fail(step, "no object was created");
}

bool DestroyPlayObject(Session& session, const Step& step) {
    return session.Play().Destroy() || session.Fail(step, "no object was destroyed");
}

bool RunFrames(Session& session, const Step& step) {
    if (!session.Play().Live()) {
        return session.Fail(step, "there is no object: create one first");
    }
    if (!session.Module().Has(entry::kHandleRunObject)) {
        session.Skip(ModuleBinding::MissingText(entry::kHandleRunObject) +
                     ": frames run without it");
    }
    const uint32_t count = Number(step.args[0]);
    const int dialogsBefore = ObjectRoutines().dialogs;
    std::string results;
    // What ran is told first, then how each name dialog was answered, then a failure, if any.
    return session.WithNameAnswers(step, [&] {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t handled = session.Play().Frame();
            if (handled != 0 && results.size() < 64) {
                results += (results.empty() ? "" : ", ") + std::to_string(handled);
            }
        }
        session.Out().Line("ran %u frame(s)%s%s; %d name dialog(s)", count,
                           results.empty() ? "" : "; HandleRunObject gave ", results.c_str(),
                           ObjectRoutines().dialogs - dialogsBefore);
        return true;
    });
}

bool QueueAnswer(Session& session, const Step& step) {
    session.Answers().push_back(step.args[0]);
    session.Out().Line("the next name dialog will be answered with \"%s\"", step.args[0].c_str());
    return true;
}

bool FireAction(Session& session, const Step& step) {
    const auto& a = step.args;
    const ActionName* action = FindAction(a[0]);
    if (!session.Module().Routines()) {
        return session.Skip(ModuleBinding::MissingText(entry::kGetRunObjectInfos));
    }
    const EventArgument first = ArgumentOf(action->kinds[0], a.size() > 1 ? a[1] : "");
    const EventArgument second = ArgumentOf(action->kinds[1], a.size() > 2 ? a[2] : "");
    const int redraws = ObjectRoutines().redraws;
    const bool fired = session.WithNameAnswers(
        step, [&] { return session.Play().FireAction(action->code, first, second); });
    if (!fired) {
        return session.Fail(step, "the action was not fired");
    }
    std::string shown;
    for (size_t k = 1; k < a.size(); ++k) {
        shown += " " + a[k];
    }
    session.Out().Line("action %s%s: %d redraw(s) asked", a[0].c_str(), shown.c_str(),
                       ObjectRoutines().redraws - redraws);
    return true;
}

bool Print(Session& session, const Step& step) {
    if (const PrintTarget* target = FindRow(PrintTargets(), &PrintTarget::what, step.args[0]);
        target != nullptr) {
        target->print(session);
    }
    return true;
}

bool SaveScreenshot(Session& session, const Step& step) {
    if (!session.Module().Has(entry::kDisplayRunObject)) {
        session.Skip(ModuleBinding::MissingText(entry::kDisplayRunObject) +
                     ": the picture shows the empty frame");
    }
    session.Play().Render();
    return session.SavePicture(session.Play().FrameBitmap(), step.args[0]) ||
           session.Fail(step, "no picture");
}

bool SaveWindowShot(Session& session, const Step& step) {
    if (session.View() == nullptr) {
        return session.Skip("no sandbox window is open for " + step.args[0]);
    }
    session.ShowView();
    BringToFront(session.View());
    RedrawWindow(session.View(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::string path = session.PicturePathFor(step.args[0]);
    if (!SaveWindowPng(session.View(), path)) {
        return session.Fail(step, "could not write " + ShownPath(path));
    }
    session.KeepPicture(path);
    return true;
}

bool RunSetup(Session& session, const Step& step) {
    if (!session.Module().Has(entry::kSelectPopup)) {
        return session.Skip(ModuleBinding::MissingText(entry::kSelectPopup));
    }
    return session.WithSetupDialog(
        step, [&](uint32_t& result) { return session.Editor().Setup(result); });
}

bool RunNewObject(Session& session, const Step& step) {
    if (!session.Module().Has(entry::kCreateObject)) {
        return session.Skip(ModuleBinding::MissingText(entry::kCreateObject));
    }
    return session.WithSetupDialog(
        step, [&](uint32_t& result) { return session.Editor().NewObject(result); });
}

bool Resize(Session& session, const Step& step) {
    if (!session.Editor().Resize(static_cast<int>(Number(step.args[0])),
                                 static_cast<int>(Number(step.args[1])))) {
        return session.Skip("resize");
    }
    session.Out().Line("ModifyObject: the object is now %d x %d", session.Editor().Settings().width,
                       session.Editor().Settings().height);
    return true;
}

bool ReadObjectRect(Session& session, const Step& step) {
    RECT rect{};
    const int left = static_cast<int32_t>(Number(step.args[0]));
    const int top = static_cast<int32_t>(Number(step.args[1]));
    if (!session.Editor().ObjectRect(left, top, rect)) {
        return session.Skip("rect");
    }
    session.Out().Line("GetObjectRect: %ld,%ld to %ld,%ld", rect.left, rect.top, rect.right,
                       rect.bottom);
    return true;
}

bool SavePreview(Session& session, const Step& step) {
    RECT rect{kPreviewLeft, kPreviewTop, kPreviewLeft + session.Editor().Settings().width,
              kPreviewTop + session.Editor().Settings().height};
    session.Editor().ObjectRect(kPreviewLeft, kPreviewTop, rect);
    DrawingSurface surface(rect.right + kPreviewLeft, rect.bottom + kPreviewTop,
                           RGB(255, 255, 255));
    const UniqueBrush frame(CreateSolidBrush(RGB(160, 160, 160)));
    RECT outline{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
    FrameRect(surface.dc, &outline, frame.get());
    if (!session.Editor().Preview(surface.dc, rect.left, rect.top)) {
        return session.Skip("preview");
    }
    return session.SavePicture(surface.bitmap, step.args[0]) || session.Fail(step, "no picture");
}

bool SaveIcon(Session& session, const Step& step) {
    UniqueBitmap icon;
    if (!session.Editor().Icon(icon)) {
        return session.Module().Has(entry::kMakeIcon) ? session.Fail(step, "no icon")
                                                      : session.Skip("icon");
    }
    return session.SavePicture(icon.get(), step.args[0]) || session.Fail(step, "no picture");
}

bool Describe(Session& session, const Step& step) {
    std::string description;
    if (!session.Editor().Describe(step.args[0].c_str(), description)) {
        return session.Skip("describe");
    }
    session.Out().Line("GetDesc: \"%s\"", description.c_str());
    return true;
}

bool ShowPopup(Session& session, const Step&) {
    std::vector<std::string> items;
    if (!session.Editor().Popup(items)) {
        return session.Skip("popup");
    }
    session.Out().Line("the object's popup menu after AppendPopup:");
    for (const std::string& item : items) {
        session.Out().Text("  " + item);
    }
    return true;
}
} // namespace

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
