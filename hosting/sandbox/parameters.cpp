/*
 * Reads typed text as players, places and numbers, and turns it into the value an event receives
 * or into a sentence saying why it does not fit. A table ties each parameter kind to its wording
 * and its reader, which ParameterProblem calls; ArgumentOf picks the parser by the kind itself.
 * Numbers and both halves of a place end in ReadNumber, which writes its output only on success,
 * so a caller's starting value survives text that fails.
 */
#include "hosting/sandbox/parameters.h"

#include <cctype>

#include "hosting/sandbox/find_row.h"

namespace {

// The range joins the signed and the unsigned 32-bit numbers, so "-1" and "4294967295" are both in
// it, and ParseEventNumber turns both into 0xffffffff.
constexpr int64_t kEventNumberMin = -2147483648LL;
constexpr int64_t kEventNumberMax = 4294967295LL;

constexpr int64_t kPlaceMin = -32768;
constexpr int64_t kPlaceMax = 32767;
// Past any number of a range: more digits are read no further.
constexpr int64_t kBeyondAnyRange = 100000000000LL;

NumberReading ReadPlayer(const std::string& text) {
    int64_t value = 0;
    return ReadNumber(text, 0, 4, value);
}

NumberReading ReadPlaceText(const std::string& text) {
    uint32_t place = 0;
    return ReadPlace(text, place);
}

NumberReading ReadEventNumber(const std::string& text) {
    int64_t value = 0;
    return ReadNumber(text, kEventNumberMin, kEventNumberMax, value);
}

NumberReading ReadAnything(const std::string&) {
    return NumberReading::kInRange;
}

const ParameterKind kKinds[] = {
    {kPlayerParameter, "a player", "a player number 0 to 4", "", "player", "player number (1 to 4)",
     ReadPlayer},
    {kPlaceParameter, "a place x,y", "a place x,y", "x and y from -32768 to 32767", "place",
     "place x,y", ReadPlaceText},
    {kNumberParameter, "a number", "a number", "from -2147483648 to 4294967295", "number", "number",
     ReadEventNumber},
    {kTextParameter, "a text", "", "", "text", "text", ReadAnything},
};
const ParameterKind kUnknownKind = {0, "", "", "", "?", "number", ReadAnything};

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
        // A failed parse leaves number at the 0 it was built with. The same holds for the numbers
        // below.
        ParsePlace(text, argument.number);
    } else {
        ParseEventNumber(text, argument.number);
    }
    return argument;
}

std::string ParameterProblem(const ParameterKind& kind, const std::string& text) {
    const std::string quoted = "\"" + text + "\"";
    // Only a kind with a range text gets the brackets: "40000,1" for a place ends in "is too large
    // for a place x,y (x and y from -32768 to 32767)".
    const std::string range = *kind.range != '\0' ? std::string(" (") + kind.range + ")" : "";
    switch (kind.read(text)) {
    case NumberReading::kInRange:
        return "";
    case NumberReading::kNotANumber:
        return quoted + " is not " + kind.expected;
    case NumberReading::kTooSmall:
        return quoted + " is too small for " + kind.expected + range;
    case NumberReading::kTooLarge:
        return quoted + " is too large for " + kind.expected + range;
    }
    return "";
}

NumberReading ReadNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text and a lone sign both stop here, since neither has a digit.
    if (i == text.size()) {
        return NumberReading::kNotANumber;
    }
    int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return NumberReading::kNotANumber;
        }
        // Digits stop counting once the number reaches the limit, so it stays below 1000000000000
        // and cannot overflow. The loop still runs to the end, so a letter after a long row of
        // digits makes the text not a number. Both low and high must lie within the limit for this
        // to work.
        if (number < kBeyondAnyRange) {
            number = number * 10 + (text[i] - '0');
        }
    }
    number = negative ? -number : number;
    if (number < low) {
        return NumberReading::kTooSmall;
    }
    if (number > high) {
        return NumberReading::kTooLarge;
    }
    value = number;
    return NumberReading::kInRange;
}

bool ParseNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    return ReadNumber(text, low, high, value) == NumberReading::kInRange;
}

NumberReading ReadPlace(const std::string& text, uint32_t& place) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return NumberReading::kNotANumber;
    }
    int64_t x = 0;
    int64_t y = 0;
    const NumberReading readX = ReadNumber(text.substr(0, comma), kPlaceMin, kPlaceMax, x);
    const NumberReading readY = ReadNumber(text.substr(comma + 1), kPlaceMin, kPlaceMax, y);
    // A half that is no number outweighs a half out of range: "40000,b" is not a number, while
    // "40000,-40000" gives x's answer, too large.
    if (readX == NumberReading::kNotANumber || readY == NumberReading::kNotANumber) {
        return NumberReading::kNotANumber;
    }
    if (readX != NumberReading::kInRange || readY != NumberReading::kInRange) {
        return readX != NumberReading::kInRange ? readX : readY;
    }
    // The mask keeps a negative y from filling x's half: "2,-1" gives 0x0002ffff. A negative x
    // loses its upper bits in the shift: "-1,2" gives 0xffff0002.
    place = (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) & 0xffffu);
    return NumberReading::kInRange;
}

bool ParsePlace(const std::string& text, uint32_t& place) {
    return ReadPlace(text, place) == NumberReading::kInRange;
}

bool ParseEventNumber(const std::string& text, uint32_t& value) {
    int64_t number = 0;
    if (!ParseNumber(text, kEventNumberMin, kEventNumberMax, number)) {
        return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}
