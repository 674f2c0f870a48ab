// The kinds of an event's parameters, and the texts that stand for each: how a step writes one,
// how the printed menus and the play window's question name it, and the value the host passes.
#pragma once

#include <cstdint>
#include <string>

#include "hiscore/host/numbers.h"

// How a text reads as a number of a range.
enum class NumberReading { kInRange, kNotANumber, kTooSmall, kTooLarge };

struct ParameterKind {
    uint16_t kind;
    const char* article;  // in a step's usage: "action ask takes a player"
    const char* expected; // what an argument that does not fit is not; "": any text fits
    const char* range;    // what a number of the kind may be, for one out of it: "-32768 to 32767"
    const char* name;     // in the printed menus
    const char* prompt;   // in the play window's question
    NumberReading (*read)(const std::string& text);
};
// The kind's texts; a kind the host does not know reads as a number that any text fits.
const ParameterKind& KindOf(uint16_t kind);

// One event's parameter as the host passes it: a number, or a text whose address is passed.
struct EventArgument {
    bool isText = false;
    uint32_t number = 0;
    std::string text;
};
// The parameter as the host passes it for what was typed; text that does not fit passes 0.
EventArgument ArgumentOf(uint16_t kind, const std::string& text);

// What is wrong with an argument for the kind ("\"7\" is too large for a player number 0 to 4"),
// or "" when it fits.
std::string ParameterProblem(const ParameterKind& kind, const std::string& text);

// Numbers as steps write them: digits, with a sign or without. ReadNumber says whether the text
// is one and in the range; the others give false for text that is not such a number.
NumberReading ReadNumber(const std::string& text, int64_t low, int64_t high, int64_t& value);
bool ParseNumber(const std::string& text, int64_t low, int64_t high, int64_t& value);
// A place "x,y" packed as the host packs it: x in the high 16 bits, y in the low.
NumberReading ReadPlace(const std::string& text, uint32_t& place);
bool ParsePlace(const std::string& text, uint32_t& place);
// Any number an event takes: a signed or an unsigned 32-bit one, as the host passes it.
bool ParseEventNumber(const std::string& text, uint32_t& value);
