// The score file as the players and the host's other modules see it, read apart from the module.
#pragma once

#include <string>
#include <vector>

// The whole of a file as it is stored; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);
// The score file in the Windows directory, and its raw text (empty when there is none).
std::string ScoreFilePath();
std::string ReadScoreFile();
// The lines of one section of the score file, "key=value" each, in file order.
std::vector<std::string> ScoreFileSection(const char* section);
void RemoveScoreFileSection(const char* section);
// The file's text without one section's heading and lines: what a save of that section leaves
// as it was, byte for byte.
std::string WithoutSection(const std::string& text, const std::string& section);
