#include "hosting/sandbox/parameters.h"

#include <cctype>

#include "hosting/sandbox/find_row.h"

namespace {

constexpr int64_t kEventNumberMin = -2147483648LL;
constexpr int64_t kEventNumberMax = 4294967295LL;

bool IsPlayer(const std::string& text) {
    int64_t value = 0;
    return ParseNumber(text, 0, 4, value);
}

bool IsPlace(const std::string& text) {
    uint32_t place = 0;
    return ParsePlace(text, place);
}

bool IsNumber(const std::string& text) {
    uint32_t value = 0;
    return ParseEventNumber(text, value);
}

bool IsAnything(const std::string&) {
    return true;
}

const ParameterKind kKinds[] = {
    {kPlayerParameter, "a player", "a player number 0 to 4", "player", "player number (1 to 4)",
     IsPlayer},
    {kPlaceParameter, "a place x,y", "a place x,y", "place", "place x,y", IsPlace},
    {kNumberParameter, "a number", "a number", "number", "number", IsNumber},
    {kTextParameter, "a text", "", "text", "text", IsAnything},
};
const ParameterKind kUnknownKind = {0, "", "", "?", "number", IsAnything};

} // namespace

const ParameterKind& KindOf(uint16_t kind) {
    const ParameterKind* known = FindRow(kKinds, &ParameterKind::kind, kind);
    return known != nullptr ? *known : kUnknownKind;
}

EventArgument ArgumentOf(uint16_t kind, const std::string& text) {
    EventArgument argument;
    if (kind == kTextParameter) {
        argument.isText = true;
        argument.text = text;
    } else if (kind == kPlaceParameter) {
        ParsePlace(text, argument.number);
    } else {
        ParseEventNumber(text, argument.number);
    }
    return argument;
}

bool ParseNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size() || text.size() - i > 10) {
        return false;
    }
    int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
        number = number * 10 + (text[i] - '0');
    }
    number = negative ? -number : number;
    if (number < low || number > high) {
        return false;
    }
    value = number;
    return true;
}

bool ParsePlace(const std::string& text, uint32_t& place) {
    const size_t comma = text.find(',');
    int64_t x = 0;
    int64_t y = 0;
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), -32768, 32767, x) ||
        !ParseNumber(text.substr(comma + 1), -32768, 32767, y)) {
        return false;
    }
    place = (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) & 0xffffu);
    return true;
}

bool ParseEventNumber(const std::string& text, uint32_t& value) {
    int64_t number = 0;
    if (!ParseNumber(text, kEventNumberMin, kEventNumberMax, number)) {
        return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}
