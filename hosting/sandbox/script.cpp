#include "hosting/sandbox/script.h"

#include <cctype>
#include <cstdio>

namespace {

// What a Windows editor may put before the first line: the UTF-8 byte order mark, which is taken
// as no text, and UTF-16's, whose text this reader does not take.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16LittleMark[] = "\xFF\xFE";
constexpr char kUtf16BigMark[] = "\xFE\xFF";

// More errors than this are counted, not listed: a file that is no script at all would fill the
// console with them.
constexpr size_t kListedErrors = 20;

bool StartsWith(const std::string& text, const char* start) {
    return text.rfind(start, 0) == 0;
}

bool IsControlByte(unsigned char c) {
    return (c < 0x20 && c != '\t') || c == 0x7f;
}

// The first control byte of a line, which no step holds and which the console would act on, as
// an error that names its column and value; "" for a line of text.
std::string ControlByteProblem(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (IsControlByte(c)) {
            char problem[96];
            std::snprintf(problem, sizeof problem,
                          "column %zu holds the control byte 0x%02X; a script is text only", i + 1,
                          c);
            return problem;
        }
    }
    return "";
}

// The length of the UTF-8 character that starts at text[i] and that the console shows as one, or 0
// when none does: a C1 control acts on the console, and the byte order mark shows as nothing.
size_t ShownUtf8At(const std::string& text, size_t i) {
    if (text.compare(i, sizeof kUtf8Mark - 1, kUtf8Mark) == 0 ||
        (text[i] == '\xC2' && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) < 0xa0)) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                          : lead >= 0xe0 && lead <= 0xef ? 3
                          : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                         : 0;
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// An error's text as the console may show it: a byte that is neither printable nor part of a
// UTF-8 character that shows (a script's word quoted from a file that is no text) is written as
// \xNN.
std::string Printable(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            shown += text[i++];
        } else if (const size_t length = c >= 0x80 ? ShownUtf8At(text, i) : 0; length > 0) {
            shown += text.substr(i, length);
            i += length;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
            ++i;
        }
    }
    return shown;
}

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
    if (StartsWith(text, kUtf16LittleMark) || StartsWith(text, kUtf16BigMark)) {
        script.errors.push_back(
            {1, "the script is UTF-16 text, which the sandbox does not read; save it as UTF-8"});
        return script;
    }
    size_t start = StartsWith(text, kUtf8Mark) ? sizeof kUtf8Mark - 1 : 0;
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
        std::string problem = ControlByteProblem(content);
        if (!problem.empty() || !Tokenize(content, tokens, problem)) {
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
    for (size_t i = 0; i < script.errors.size() && i < kListedErrors; ++i) {
        const ScriptError& error = script.errors[i];
        text += "line " + std::to_string(error.line) + ": " + Printable(error.message) + "\n";
    }
    if (script.errors.size() > kListedErrors) {
        text += "and " + std::to_string(script.errors.size() - kListedErrors) +
                " more line(s) after line " +
                std::to_string(script.errors[kListedErrors - 1].line) + " with errors\n";
    }
    return text;
}
