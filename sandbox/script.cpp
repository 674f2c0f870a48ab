/*
 * Turns the text of a script into steps, and into errors for the lines that are wrong, without
 * running anything. ParseScript cuts the text into lines and Tokenize cuts a line into words; the
 * first word picks a StepRule, which limits the number of arguments and may check their values.
 * The checks return a message that is empty when all is well. A wrong line is skipped after its
 * error is noted, so one pass reports the problems of the whole script.
 */
#include "sandbox/script.h"

#include <cctype>
#include <functional>

#include "host/numbers.h"

namespace {

// The limits are 64 bits wide so that one range can span signed and unsigned 32-bit values: a
// number parameter may be -2147483648 as well as 4294967295.
constexpr int64_t kScoreMax = 4294967295LL;
constexpr int64_t kNumberMin = -2147483648LL;
constexpr int64_t kFramesMax = 1000000;

// Tokens split at white space; a double-quoted token keeps its spaces; '#' outside quotes starts
// a comment.
bool Tokenize(const std::string& line, std::vector<std::string>& tokens, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "a quoted text has no closing quote";
                return false;
            }
            // Two quotes in a row give an empty token, which still counts as an argument. What
            // follows the closing quote starts a new token, even without a space between.
            tokens.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = i;
            // A bare token runs up to white space, so '#' starts a comment only where a token
            // could begin: a#b stays one token.
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) {
                ++end;
            }
            tokens.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// Returns the words that complete "... is not" in the message of CheckAction, or an empty string
// when the argument fits its kind.
std::string CheckArgument(uint16_t kind, const std::string& text) {
    int64_t value = 0;
    uint32_t place = 0;
    switch (kind) {
    case kPlayerParameter:
        return ParseNumber(text, 0, 4, value) ? "" : "a player number 0 to 4";
    case kPlaceParameter:
        return ParsePlace(text, place) ? "" : "a place x,y";
    case kNumberParameter:
        return ParseNumber(text, kNumberMin, kScoreMax, value) ? "" : "a number";
    default:
        // A text parameter takes any token, even an empty one.
        return "";
    }
}

const char* KindWord(uint16_t kind) {
    switch (kind) {
    case kPlayerParameter:
        return "a player";
    case kPlaceParameter:
        return "a place x,y";
    case kNumberParameter:
        return "a number";
    case kTextParameter:
        return "a text";
    default:
        return "";
    }
}

std::string ActionUsage(const ActionName& action) {
    std::string usage = std::string("action ") + action.name;
    int count = 0;
    for (uint16_t kind : action.kinds) {
        if (kind != 0) {
            // The counter picks the joining word, which gives "action insert takes a number and a
            // text".
            usage += std::string(count++ == 0 ? " takes " : " and ") + KindWord(kind);
        }
    }
    return count == 0 ? usage + " takes nothing" : usage;
}

std::string CheckAction(const std::vector<std::string>& args) {
    if (args.empty()) {
        return "action needs a name: ask, hide, show, reset, set-name, set-score, position, "
               "set-x, set-y or insert";
    }
    const ActionName* action = FindAction(args[0]);
    if (action == nullptr) {
        return "there is no action \"" + args[0] + "\"";
    }
    // The loop below pairs the first argument with the first kind, so an action with a single
    // parameter must have it in kinds[0].
    const size_t wanted = (action->kinds[0] != 0 ? 1u : 0u) + (action->kinds[1] != 0 ? 1u : 0u);
    // args[0] is the action's own name and is not counted: insert wants 2 parameters, so args must
    // hold 3 entries.
    if (args.size() - 1 != wanted) {
        return ActionUsage(*action);
    }
    for (size_t k = 0; k < wanted; ++k) {
        const std::string problem = CheckArgument(action->kinds[k], args[k + 1]);
        if (!problem.empty()) {
            return ActionUsage(*action) + ": \"" + args[k + 1] + "\" is not " + problem;
        }
    }
    return "";
}

std::string Choice(const std::string& word, std::initializer_list<const char*> choices,
                   const char* what) {
    std::string list;
    for (const char* choice : choices) {
        if (word == choice) {
            return "";
        }
        list += list.empty() ? "" : ", ";
        list += choice;
    }
    // Reached only when no choice matched, so the list is complete by now: "the button is one of
    // ok, cancel, not "yes"".
    return std::string(what) + " is one of " + list + ", not \"" + word + "\"";
}

std::string NeedNumber(const std::string& text, int64_t low, int64_t high, const char* what) {
    int64_t value = 0;
    if (ParseNumber(text, low, high, value)) {
        return "";
    }
    return std::string(what) + " must be a number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", not \"" + text + "\"";
}

// ParseScript calls check only when the number of arguments lies between least and most, so a
// check may read the first least arguments without testing the size. A rule with a null check
// accepts any text.
struct StepRule {
    const char* verb;
    size_t least;
    size_t most;
    const char* usage;
    std::function<std::string(const std::vector<std::string>&)> check;
};

const std::vector<StepRule>& Rules() {
    using Args = const std::vector<std::string>&;
    static const std::vector<StepRule> rules = {
        {"section", 1, 1, "section NAME", nullptr},
        {"forget", 0, 0, "forget", nullptr},
        {"players", 1, 1, "players COUNT",
         [](Args a) { return NeedNumber(a[0], 0, 4, "the number of players"); }},
        {"score", 2, 2, "score PLAYER VALUE",
         [](Args a) {
             const std::string player = NeedNumber(a[0], 1, 4, "the player");
             // A wrong player hides a wrong score, since a line reports one problem at a time.
             return player.empty() ? NeedNumber(a[1], 0, kScoreMax, "the score") : player;
         }},
        {"create", 0, 0, "create", nullptr},
        {"destroy", 0, 0, "destroy", nullptr},
        {"frames", 1, 1, "frames COUNT",
         [](Args a) { return NeedNumber(a[0], 1, kFramesMax, "the number of frames"); }},
        {"answer", 1, 1, "answer NAME", nullptr},
        {"action", 1, 3, "action NAME [PARAMETER [PARAMETER]]", CheckAction},
        {"print", 1, 1, "print table|conditions|expressions|file|menus|settings|status|module",
         [](Args a) {
             // The usage text above lists the same words, so a new one has to go into both.
             return Choice(a[0],
                           {"table", "conditions", "expressions", "file", "menus", "settings",
                            "status", "module"},
                           "what to print");
         }},
        {"screenshot", 1, 1, "screenshot FILE.png", nullptr},
        {"window-shot", 1, 1, "window-shot FILE.png", nullptr},
        {"setup", 1, 2, "setup ok|cancel [FILE.png]",
         [](Args a) {
             // Only the button is checked; the optional file name is taken as it is.
             return Choice(a[0], {"ok", "cancel"}, "the button");
         }},
        {"new-object", 1, 2, "new-object ok|cancel [FILE.png]",
         [](Args a) {
             return Choice(a[0], {"ok", "cancel"}, "the button");
         }},
        {"resize", 2, 2, "resize WIDTH HEIGHT",
         [](Args a) {
             const std::string width = NeedNumber(a[0], 1, 32767, "the width");
             return width.empty() ? NeedNumber(a[1], 1, 32767, "the height") : width;
         }},
        {"rect", 2, 2, "rect LEFT TOP",
         [](Args a) {
             const std::string left = NeedNumber(a[0], -32768, 32767, "the left");
             return left.empty() ? NeedNumber(a[1], -32768, 32767, "the top") : left;
         }},
        {"preview", 1, 1, "preview FILE.png", nullptr},
        {"icon", 1, 1, "icon FILE.png", nullptr},
        {"describe", 1, 1, "describe TEXT", nullptr},
        {"popup", 0, 0, "popup", nullptr},
    };
    return rules;
}

} // namespace

const std::vector<ActionName>& ActionNames() {
    // Codes and parameter kinds match the entries of actionInfos and have to change together with
    // them.
    static const std::vector<ActionName> names = {
        {"ask", 0, {kPlayerParameter, 0}},
        {"hide", 1, {0, 0}},
        {"show", 2, {0, 0}},
        {"reset", 3, {0, 0}},
        {"set-name", 4, {kNumberParameter, kTextParameter}},
        {"set-score", 5, {kNumberParameter, kNumberParameter}},
        {"position", 6, {kPlaceParameter, 0}},
        {"set-x", 7, {kNumberParameter, 0}},
        {"set-y", 8, {kNumberParameter, 0}},
        {"insert", 9, {kNumberParameter, kTextParameter}},
    };
    return names;
}

// The match is exact, including case. The pointer leads into the static list and so stays valid;
// null means there is no such action.
const ActionName* FindAction(const std::string& name) {
    for (const ActionName& action : ActionNames()) {
        if (name == action.name) {
            return &action;
        }
    }
    return nullptr;
}

bool ParseNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // After the sign, 1 to 10 characters are allowed: enough for 4294967295 and too few to
    // overflow 64 bits. Leading zeros count too, so eleven digits are refused whatever their
    // value.
    if (i == text.size() || text.size() - i > 10) {
        return false;
    }
    int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
        number = number * 10 + (text[i] - '0');
    }
    number = negative ? -number : number;
    if (number < low || number > high) {
        return false;
    }
    // Written only on success, so a caller's value is untouched by a text that fails.
    value = number;
    return true;
}

bool ParsePlace(const std::string& text, uint32_t& place) {
    const size_t comma = text.find(',');
    int64_t x = 0;
    int64_t y = 0;
    // Both halves must be numbers in full, so a second comma or a space beside the comma makes the
    // place invalid.
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), -32768, 32767, x) ||
        !ParseNumber(text.substr(comma + 1), -32768, 32767, y)) {
        return false;
    }
    // The mask keeps the sign bits of a negative y out of x: "2,-1" gives 0x00020000 and
    // 0x0000ffff, together 0x0002ffff. For x the shift drops the upper bits.
    place = (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) & 0xffffu);
    return true;
}

Script ParseScript(const std::string& text) {
    Script script;
    size_t start = 0;
    int line = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // The last line may lack a line break. Its end is then the text's size, and the next
            // start lies beyond it and ends the loop: for "a", start becomes 2 with a size of 1.
            end = text.size();
        }
        std::string content = text.substr(start, end - start);
        start = end + 1;
        // Counted before any line is skipped, so blank and comment lines keep the reported numbers
        // right.
        ++line;
        // Lines that end in CR LF still carry the CR here; it is dropped so that it cannot end up
        // in an argument.
        if (!content.empty() && content.back() == '\r') {
            content.pop_back();
        }
        std::vector<std::string> tokens;
        std::string problem;
        if (!Tokenize(content, tokens, problem)) {
            script.errors.push_back({line, problem});
            continue;
        }
        // A blank line, or one with only a comment, is neither a step nor an error.
        if (tokens.empty()) {
            continue;
        }
        const StepRule* rule = nullptr;
        for (const StepRule& candidate : Rules()) {
            if (tokens[0] == candidate.verb) {
                rule = &candidate;
            }
        }
        if (rule == nullptr) {
            script.errors.push_back({line, "no step \"" + tokens[0] + "\""});
            continue;
        }
        Step step{line, tokens[0], std::vector<std::string>(tokens.begin() + 1, tokens.end())};
        // The count is tested before check runs, because the checks index into the arguments.
        if (step.args.size() < rule->least || step.args.size() > rule->most) {
            problem = std::string("usage: ") + rule->usage;
        } else if (rule->check) {
            problem = rule->check(step.args);
        }
        if (!problem.empty()) {
            script.errors.push_back({line, step.verb + ": " + problem});
            continue;
        }
        // Good steps are kept even when other lines failed, so a caller has to look at errors, not
        // at steps, to know that the script is sound.
        script.steps.push_back(std::move(step));
    }
    return script;
}

// Gives an empty string when the script has no errors; otherwise each message ends with a line
// break, the last one too.
std::string ErrorText(const Script& script) {
    std::string text;
    for (const ScriptError& error : script.errors) {
        text += "line " + std::to_string(error.line) + ": " + error.message + "\n";
    }
    return text;
}
