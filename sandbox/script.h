// The scripted session: a plain-text script, one host step per line, checked as a whole before
// anything runs, then run without interaction.
#pragma once

#include <cstdint>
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

// Numbers as steps write them. Each gives false for text that is not such a number.
bool ParseNumber(const std::string& text, int64_t low, int64_t high, int64_t& value);
// A place "x,y" packed as the host packs it: x in the high 16 bits, y in the low.
bool ParsePlace(const std::string& text, uint32_t& place);
