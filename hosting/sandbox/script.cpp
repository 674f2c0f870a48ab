#include "hosting/sandbox/script.h"

#include <cctype>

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

} // namespace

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
        script.steps.push_back(
            {line, tokens[0], std::vector<std::string>(tokens.begin() + 1, tokens.end())});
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
