/*
 * Runs one object of the module through its life and draws it into an off-screen frame. Create
 * makes the object and marks it live, Frame lets it work, tests its conditions and draws it, and
 * Destroy ends it. The live_ flag guards the calls that take the object, and the event calls also
 * need the module's routine list. Conditions tested per player are kept from the last frame for
 * the printed and status texts, while expressions are read from the module afresh each time.
 */
#include "hosting/sandbox/play_face.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "hiscore/win32/owned.h"

namespace {

constexpr int kPlayers = 4;
constexpr int kNameBytesShown = 64;

// Copies at most 64 bytes of a text the module owns and stops earlier at its end, so a name with
// no terminator near cannot run on. A null pointer becomes a visible "<null>" instead of being
// read.
std::string Bounded(const char* text) {
    if (text == nullptr) {
        return "<null>";
    }
    size_t length = 0;
    while (length < kNameBytesShown && text[length] != '\0') {
        ++length;
    }
    return std::string(text, length);
}

// For a text the result is the address of the argument's own characters, so the argument must stay
// alive and unchanged until the routine it is passed to has returned.
uint32_t ArgumentValue(const EventArgument& argument) {
    return argument.isText
               ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(argument.text.c_str()))
               : argument.number;
}

} // namespace

PlayFace::PlayFace(ModuleBinding& module, HostSession& host, Log& log)
    : module_(module), host_(host), log_(log) {
    // The object stands in the middle of the frame, at the default size.
    host_.creation.x = static_cast<int16_t>((kFrameWidth - 200) / 2);
    // With the 640 x 480 frame the corner comes to 220,165, which leaves equal margins around an
    // object of 200 x 150.
    host_.creation.y = static_cast<int16_t>((kFrameHeight - 150) / 2);
    host_.SetDisplay(frame_.dc, nullptr);
    Render();
}

// Only marks the window's area for painting; the drawing happens when the window handles its paint
// message. With no window set there is nothing to do.
void PlayFace::AskForPaint() const {
    if (window_ != nullptr) {
        InvalidateRect(window_, nullptr, FALSE);
    }
}

// Destroy still calls into the module and writes to the log, so the module, the host and the log
// must outlive this object. The repaint window is cleared only if it is still the one set here, so
// another window put there since is left alone.
PlayFace::~PlayFace() {
    if (live_) {
        Destroy();
    }
    if (host_.routines.repaint == window_) {
        host_.routines.repaint = nullptr;
    }
}

// The host gets the window twice: as the one to repaint and as the display's window. The drawing
// target stays the frame's own device context.
void PlayFace::SetWindow(HWND window) {
    window_ = window;
    host_.routines.repaint = window;
    host_.SetDisplay(frame_.dc, window);
}

// Makes the object in steps that each can refuse, and sets live_ only after the module has
// reported success. A refusal logs its reason and gives false.
bool PlayFace::Create() {
    if (live_) {
        log_.Line("an object is live already: destroy it first");
        return false;
    }
    const auto size = module_.Get<entry::GetRunObjectDataSize>();
    const auto create = module_.Get<entry::CreateRunObject>();
    if (size == nullptr || create == nullptr) {
        log_.Text(ModuleBinding::MissingText(size == nullptr ? entry::kGetRunObjectDataSize
                                                             : entry::kCreateRunObject));
        return false;
    }
    const uint32_t wanted = size(0, 0);
    // The record has a fixed size, so a module that wants more is turned away before it can write
    // past the end of it.
    if (wanted > kRunObjectSize) {
        log_.Line("GetRunObjectDataSize asks for %u bytes, more than the %u of a run-time record",
                  wanted, kRunObjectSize);
        return false;
    }
    object_ = host_.NewObject();
    // Only the low 16 bits count as the result, and 0 means success. On failure object_ is set but
    // live_ stays false, so Object() still gives null.
    const uint32_t result = create(object_, host_.settings, &host_.creation) & 0xffff;
    if (result != 0) {
        log_.Line("CreateRunObject gave 0x%04x: the object was not created", result);
        return false;
    }
    live_ = true;
    handleWanted_ = module_.Has(entry::kHandleRunObject);
    // Results kept from an earlier object would otherwise show up as this one's; the reset also
    // puts each heldAtFrame back to -1, which means not held yet.
    conditions_ = ConditionState{};
    log_.Line("created an object: %d entries shown, at %d,%d, %d x %d, %s", object_->count,
              object_->x, object_->y, object_->width, object_->height,
              object_->visible == 1 ? "visible" : "hidden");
    Render();
    AskForPaint();
    return true;
}

bool PlayFace::Destroy() {
    if (!live_) {
        log_.Line("there is no object to destroy");
        return false;
    }
    const auto destroy = module_.Get<entry::DestroyRunObject>();
    // Without the module's routine the object stays live, and a later Create is refused.
    if (destroy == nullptr) {
        log_.Text(ModuleBinding::MissingText(entry::kDestroyRunObject));
        return false;
    }
    destroy(object_, 0);
    // The flag must fall before Render, which would otherwise pass the destroyed object to
    // DisplayRunObject.
    live_ = false;
    handleWanted_ = false;
    log_.Line("destroyed the object: its shown entries went to the score file");
    Render();
    AskForPaint();
    return true;
}

// Runs the object's handler, then the conditions, then the drawing, so the frame shows what the
// handler changed. Frames are counted and drawn with no object too. A call that arrives during
// another frame or while a modal dialog is up gives 0 and counts nothing.
uint32_t PlayFace::Frame() {
    if (inFrame_ || host_.routines.modalDepth > 0) {
        return 0;
    }
    inFrame_ = true;
    uint32_t result = 0;
    if (live_ && handleWanted_) {
        // The pointer is called without a null test because handleWanted_ can be true only after
        // Create found the routine in the module.
        const auto handle = module_.Get<entry::HandleRunObject>();
        result = handle(object_) & 0xffff;
        lastHandle_ = result;
        // 2 asks for another call at the next frame; 3 says the object needs no more.
        handleWanted_ = result == kHandleAgain;
    }
    ++frames_;
    // The count has gone up already, so a condition that holds in the very first frame is recorded
    // as held at frame 1.
    TestConditions();
    Render();
    inFrame_ = false;
    return result;
}

void PlayFace::TestConditions() {
    if (!live_ || !module_.Routines()) {
        return;
    }
    conditions_.known = true;
    for (int player = 1; player <= kPlayers; ++player) {
        uint32_t held = 0;
        // A player above the present count is not tested and keeps the earlier result.
        if (player <= PlayerCount() && TestCondition(0, static_cast<uint32_t>(player), held)) {
            conditions_.hasHiscore[player - 1] = held;
            if (held != 0) {
                // This remembers the latest frame in which the condition held, and stays when the
                // condition turns false. A score that qualified for a single frame can therefore
                // still be seen in the status.
                conditions_.heldAtFrame[player - 1] = static_cast<int>(frames_);
            }
        }
    }
    TestCondition(1, 0, conditions_.visible);
}

void PlayFace::Render() {
    RECT all{0, 0, kFrameWidth, kFrameHeight};
    const UniqueBrush brush(CreateSolidBrush(kFrameBackground));
    // The whole frame is filled first, so nothing of the object's previous position or look
    // remains.
    FillRect(frame_.dc, &all, brush.get());
    const auto display = module_.Get<entry::DisplayRunObject>();
    if (live_ && display != nullptr) {
        display(object_);
    }
    // GDI may hold drawing calls back in a batch; the flush finishes them before the bitmap's
    // pixels are read directly.
    GdiFlush();
}

COLORREF PlayFace::PixelAt(int x, int y) const {
    return frame_.At(x, y);
}

void PlayFace::SetPlayerCount(int count) {
    // The count is stored in one byte and is not held to kPlayers here, which is why loops over
    // the players test both limits.
    host_.header->playerCount = static_cast<uint8_t>(count);
}

void PlayFace::SetScore(int player, uint32_t score) {
    if (player >= 1 && player <= kPlayers) {
        host_.application->playerScores[player - 1] = score;
    }
}

int PlayFace::PlayerCount() const {
    return host_.header->playerCount;
}

uint32_t PlayFace::Score(int player) const {
    return player >= 1 && player <= kPlayers ? host_.application->playerScores[player - 1] : 0;
}

// Each refusal is logged, unlike in TestCondition and ReadExpression, which fail silently. The
// frame is drawn again after the action, but putting it on the screen is left to the caller.
bool PlayFace::FireAction(int code, const EventArgument& first, const EventArgument& second) {
    if (!live_) {
        log_.Line("there is no object: create one first");
        return false;
    }
    if (!module_.Routines()) {
        log_.Text(ModuleBinding::MissingText(entry::kGetRunObjectInfos));
        return false;
    }
    const entry::Action action = module_.Action(code);
    if (action == nullptr) {
        log_.Line("the module lists no action %d", code);
        return false;
    }
    action(object_, ArgumentValue(first), ArgumentValue(second));
    Render();
    return true;
}

// On failure result is left untouched, so callers give it a starting value that can stand as the
// answer.
bool PlayFace::TestCondition(int code, uint32_t parameter, uint32_t& result) {
    if (!live_ || !module_.Routines() || module_.Condition(code) == nullptr) {
        return false;
    }
    result = module_.Condition(code)(object_, parameter, 0);
    return true;
}

bool PlayFace::ReadExpression(int code, uint32_t parameter, uint32_t& result) {
    if (!live_ || !module_.Routines() || module_.Expression(code) == nullptr) {
        return false;
    }
    result = module_.Expression(code)(object_, parameter);
    return true;
}

// Expression 1 gives its text as an address in a 32-bit number. The text is copied at once, so the
// caller's name does not depend on how long the module keeps its own.
bool PlayFace::ReadName(uint32_t position, std::string& name) {
    uint32_t address = 0;
    if (!ReadExpression(1, position, address)) {
        return false;
    }
    name = Bounded(reinterpret_cast<const char*>(static_cast<uintptr_t>(address)));
    return true;
}

void PlayFace::PrintTable() {
    if (!live_) {
        log_.Line("table: there is no object");
        return;
    }
    // Both routines are checked before the loop, so the reads in it need no test of their own.
    if (!module_.Routines() || module_.Expression(0) == nullptr ||
        module_.Expression(1) == nullptr) {
        log_.Line("table: %s, so the host cannot read the table",
                  ModuleBinding::MissingText(entry::kGetRunObjectInfos).c_str());
        return;
    }
    log_.Line("table (%d shown), read through \"Hiscore value\" and \"Hiscore name\":",
              object_->count);
    // The names' column is as wide as the longest name, so that the scores stay in theirs.
    std::vector<std::pair<std::string, uint32_t>> rows;
    // The names are gathered before any row is printed because the width depends on all of them;
    // 24 is the least width, and a name of 30 bytes widens every row to 30.
    int width = 24;
    for (int position = 1; position <= object_->count; ++position) {
        uint32_t score = 0;
        std::string name;
        ReadExpression(0, static_cast<uint32_t>(position), score);
        ReadName(static_cast<uint32_t>(position), name);
        width = std::max(width, static_cast<int>(name.size()));
        rows.emplace_back(name, score);
    }
    for (size_t row = 0; row < rows.size(); ++row) {
        log_.Line("  %2d. %-*s %10u", static_cast<int>(row + 1), width, rows[row].first.c_str(),
                  rows[row].second);
    }
}

void PlayFace::PrintConditions() {
    if (!live_ || !module_.Routines()) {
        log_.Line("conditions: %s",
                  live_ ? ModuleBinding::MissingText(59).c_str() : "there is no object");
        return;
    }
    for (int player = 1; player <= PlayerCount() && player <= kPlayers; ++player) {
        const int at = conditions_.heldAtFrame[player - 1];
        // The player rows repeat what the last Frame found, whereas visibility below is asked of
        // the module now. The temporary string behind c_str() lives until the whole call ends.
        log_.Line("  Has player a hiscore? player %d (score %u): %u at the last frame%s", player,
                  Score(player), conditions_.hasHiscore[player - 1],
                  at >= 0 ? (", held at frame " + std::to_string(at)).c_str() : "");
    }
    uint32_t visible = 0;
    if (TestCondition(1, 0, visible)) {
        log_.Line("  Is visible ?: %u", visible);
    }
}

void PlayFace::PrintExpressions() {
    if (!live_ || !module_.Routines()) {
        log_.Line("expressions: %s",
                  live_ ? ModuleBinding::MissingText(59).c_str() : "there is no object");
        return;
    }
    uint32_t value = 0;
    std::string name;
    if (ReadExpression(0, 1, value)) {
        log_.Line("  Hiscore(1) = %u", value);
    }
    if (ReadName(1, name)) {
        log_.Line("  Hiscore name$(1) = \"%s\"", name.c_str());
    }
    if (ReadExpression(2, 0, value)) {
        // The position arrives as an unsigned number and is printed as signed, so 0xffffffff reads
        // as -1.
        log_.Line("  Hiscore X pos() = %d", static_cast<int32_t>(value));
    }
    if (ReadExpression(3, 0, value)) {
        log_.Line("  Hiscore Y pos() = %d", static_cast<int32_t>(value));
    }
}

// Builds the panel's text from top to bottom and stops early when there is no object or no routine
// list. It calls the module's routines, so painting the panel runs module code as well.
std::vector<std::string> PlayFace::StatusLines() {
    std::vector<std::string> lines;
    AddFrameStatus(lines);
    lines.push_back("");
    if (!live_) {
        return lines;
    }
    if (!module_.Routines()) {
        lines.push_back("events: " + ModuleBinding::MissingText(59));
        return lines;
    }
    AddConditionStatus(lines);
    AddExpressionStatus(lines);
    return lines;
}

void PlayFace::AddFrameStatus(std::vector<std::string>& lines) const {
    char line[160];
    std::snprintf(line, sizeof line, "frame %u%s", frames_,
                  paused_ && !live_ ? "   (paused; no object)"
                  : paused_         ? "   (paused)"
                  : !live_          ? "   (no object)"
                                    : "");
    lines.push_back(line);
    std::snprintf(line, sizeof line, "players: %d", PlayerCount());
    lines.push_back(line);
    for (int player = 1; player <= kPlayers; ++player) {
        std::snprintf(line, sizeof line, "  player %d: %u%s", player, Score(player),
                      player <= PlayerCount() ? "" : "  (not playing)");
        lines.push_back(line);
    }
    // The order of the cases matters: no object hides everything else, and a missing routine is
    // told apart from one that has finished. After a result of 3 the line reads "gave 3, done";
    // after 0 it reads just "done".
    std::snprintf(line, sizeof line, "HandleRunObject: %s",
                  !live_                                  ? "-"
                  : !module_.Has(entry::kHandleRunObject) ? "not exported"
                  : handleWanted_                         ? "called every frame"
                  : lastHandle_ != 0 ? ("gave " + std::to_string(lastHandle_) + ", done").c_str()
                                     : "done");
    lines.push_back(line);
    std::snprintf(line, sizeof line, "redraws asked: %d   undraws: %d   dialogs: %d",
                  host_.routines.redraws, host_.routines.undraws, host_.routines.dialogs);
    lines.push_back(line);
}

void PlayFace::AddConditionStatus(std::vector<std::string>& lines) {
    char line[160];
    lines.push_back("conditions (each frame):");
    for (int player = 1; player <= PlayerCount() && player <= kPlayers; ++player) {
        const int at = conditions_.heldAtFrame[player - 1];
        std::snprintf(line, sizeof line, "  has player %d a hiscore? %u%s", player,
                      conditions_.hasHiscore[player - 1],
                      at >= 0 ? ("  (held at frame " + std::to_string(at) + ")").c_str() : "");
        lines.push_back(line);
    }
    uint32_t visible = 0;
    TestCondition(1, 0, visible);
    std::snprintf(line, sizeof line, "  is visible? %u", visible);
    lines.push_back(line);
}

void PlayFace::AddExpressionStatus(std::vector<std::string>& lines) {
    char line[160];
    lines.push_back("expressions:");
    uint32_t value = 0;
    std::string name;
    // At most three entries are listed, to keep the panel short; a count of 0 lists none.
    const int shown = object_->count < 3 ? object_->count : 3;
    for (int position = 1; position <= shown; ++position) {
        ReadExpression(0, static_cast<uint32_t>(position), value);
        ReadName(static_cast<uint32_t>(position), name);
        // The longest row fits in the 160 bytes: a name is cut at 64 bytes and a score has at most
        // ten digits, which makes 104 characters.
        std::snprintf(line, sizeof line, "  Hiscore(%d) = %u, name$(%d) = \"%s\"", position, value,
                      position, name.c_str());
        lines.push_back(line);
    }
    uint32_t x = 0;
    uint32_t y = 0;
    ReadExpression(2, 0, x);
    ReadExpression(3, 0, y);
    std::snprintf(line, sizeof line, "  X pos() = %d, Y pos() = %d", static_cast<int32_t>(x),
                  static_cast<int32_t>(y));
    lines.push_back(line);
}
