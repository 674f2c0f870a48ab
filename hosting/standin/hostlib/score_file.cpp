#include "hosting/standin/hostlib/score_file.h"

#include <fstream>
#include <sstream>

#include <windows.h>

// The score file by the name that players and the host's other modules know it by, written here
// apart from the module's own spelling of it, so that whoever reads it through these helpers
// reads the file that the module must use.
constexpr const char* kSharedScoreFile = "zelscore.ini";

std::string ScoreFilePath() {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + kSharedScoreFile;
}

bool ReadTextFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

std::string ReadScoreFile() {
    std::string text;
    ReadTextFile(ScoreFilePath(), text);
    return text;
}

std::vector<std::string> ScoreFileSection(const char* section) {
    std::vector<std::string> lines;
    std::istringstream text(ReadScoreFile());
    const std::string heading = std::string("[") + section + "]";
    std::string line;
    bool inside = false;
    while (std::getline(text, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            inside = line == heading;
            continue;
        }
        if (inside && !line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

void RemoveScoreFileSection(const char* section) {
    WritePrivateProfileStringA(section, nullptr, nullptr, kSharedScoreFile);
}

std::string WithoutSection(const std::string& text, const std::string& section) {
    std::string kept;
    bool inside = false;
    for (size_t at = 0; at < text.size();) {
        const size_t newline = text.find('\n', at);
        const size_t end = newline == std::string::npos ? text.size() : newline + 1;
        const std::string line = text.substr(at, end - at);
        if (!line.empty() && line[0] == '[') {
            inside = line.rfind("[" + section + "]", 0) == 0;
        }
        if (!inside) {
            kept += line;
        }
        at = end;
    }
    return kept;
}
