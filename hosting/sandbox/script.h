// The scripted session: a plain-text script, one host step per line, checked as a whole before
// anything runs, then run without interaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosting/sandbox/parameters.h"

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

// Splits the text into steps; every step it does not understand becomes an error naming its line.
Script ParseScript(const std::string& text);
// "line 7: ..." for each error.
std::string ErrorText(const Script& script);

// The actions as the script names them, with the kinds of their parameters.
struct ActionName {
    const char* name;
    int code;
    uint16_t kinds[2];
};
const std::vector<ActionName>& ActionNames();
const ActionName* FindAction(const std::string& name);
const ActionName* FindAction(int code);
