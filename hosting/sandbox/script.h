// The scripted session's text: one host step per line, split into its verb and arguments. What
// the verbs are and what they take, the steps know (steps.h).
#pragma once

#include <string>
#include <vector>

struct Step {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<Step> steps;
    std::vector<ScriptError> errors;
};

// Splits the text into steps; a line that cannot be split becomes an error naming its line.
Script ParseScript(const std::string& text);
// "line 7: ..." for each error.
std::string ErrorText(const Script& script);
