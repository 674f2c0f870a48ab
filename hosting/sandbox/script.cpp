#include "hosting/sandbox/script.h"

#include <cctype>

#include "hosting/sandbox/find_row.h"
#include "hosting/sandbox/steps.h"

namespace {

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
            tokens.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) {
                ++end;
            }
            tokens.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// What is wrong with the step's arguments, or "" when its verb takes them.
std::string ArgumentProblem(const StepVerb& verb, const std::vector<std::string>& args) {
    if (args.size() < verb.least || args.size() > verb.most) {
        return std::string("usage: ") + verb.usage;
    }
    return verb.check != nullptr ? verb.check(args) : "";
}

} // namespace

const std::vector<ActionName>& ActionNames() {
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

const ActionName* FindAction(const std::string& name) {
    return FindRow(ActionNames(), &ActionName::name, name);
}

const ActionName* FindAction(int code) {
    return FindRow(ActionNames(), &ActionName::code, code);
}

Script ParseScript(const std::string& text) {
    Script script;
    size_t start = 0;
    int line = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string content = text.substr(start, end - start);
        start = end + 1;
        ++line;
        if (!content.empty() && content.back() == '\r') {
            content.pop_back();
        }
        std::vector<std::string> tokens;
        std::string problem;
        if (!Tokenize(content, tokens, problem)) {
            script.errors.push_back({line, problem});
            continue;
        }
        if (tokens.empty()) {
            continue;
        }
        const StepVerb* verb = FindStepVerb(tokens[0]);
        if (verb == nullptr) {
            script.errors.push_back({line, "no step \"" + tokens[0] + "\""});
            continue;
        }
        Step step{line, tokens[0], std::vector<std::string>(tokens.begin() + 1, tokens.end())};
        problem = ArgumentProblem(*verb, step.args);
        if (!problem.empty()) {
            script.errors.push_back({line, step.verb + ": " + problem});
            continue;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

std::string ErrorText(const Script& script) {
    std::string text;
    for (const ScriptError& error : script.errors) {
        text += "line " + std::to_string(error.line) + ": " + error.message + "\n";
    }
    return text;
}
