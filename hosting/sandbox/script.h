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

// Splits the text into steps; a line that cannot be split, or that holds a control byte, becomes
// an error naming its line. A UTF-8 byte order mark before the first line is no text of it.
Script ParseScript(const std::string& text);
// "line 7: ..." for each error, the first 20 of them, with any byte that the console could not
// show as a character written as \xNN.
std::string ErrorText(const Script& script);
