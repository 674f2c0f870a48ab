// The score text reader on texts of any bytes, the writers' texts read back, and the writers'
// texts against the rule written out plainly.
#include "checks/fuzz/fuzz_guarded.h"
#include "hiscore/core/number_text.h"

namespace {

// The rule as it reads: white space, one sign, digits modulo 2^32.
uint32_t ReadByTheRule(const uint8_t* text) {
    size_t i = 0;
    while (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')) {
        ++i;
    }
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    uint64_t value = 0;
    for (; text[i] >= '0' && text[i] <= '9'; ++i) {
        value = (value * 10 + (text[i] - '0')) & 0xffffffffu;
    }
    return static_cast<uint32_t>(negative ? (0x100000000u - value) & 0xffffffffu : value);
}

// The writing as it reads: a "-" for a negative value, then its digits, found from the last one
// by one division at a time and put in order.
void WriteByTheRule(bool negative, uint32_t magnitude, char* text) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int at = 0;
    if (negative) {
        text[at++] = '-';
    }
    while (count > 0) {
        text[at++] = digits[--count];
    }
    text[at] = '\0';
}

// Both writers give the texts of the rule, with their lengths, and write nothing past the room
// of the longest text.
void CheckWritten(uint32_t value) {
    char expected[kSignedTextBytes];
    char written[kSignedTextBytes + 1];
    WriteByTheRule(false, value, expected);
    std::memset(written, 0x7f, sizeof written);
    FUZZ_CHECK(FormatUnsigned(value, written) == static_cast<int>(std::strlen(expected)));
    FUZZ_CHECK(std::strcmp(written, expected) == 0);
    FUZZ_CHECK(written[kUnsignedTextBytes] == 0x7f);

    const int32_t signedValue = static_cast<int32_t>(value);
    WriteByTheRule(signedValue < 0, signedValue < 0 ? 0u - value : value, expected);
    std::memset(written, 0x7f, sizeof written);
    FUZZ_CHECK(FormatSigned(signedValue, written) == static_cast<int>(std::strlen(expected)));
    FUZZ_CHECK(std::strcmp(written, expected) == 0);
    FUZZ_CHECK(written[kSignedTextBytes] == 0x7f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ExactText text(std::vector<uint8_t>(data, data + size));
    const uint32_t value = TextToNumber(text.Get());
    FUZZ_CHECK(value == ReadByTheRule(reinterpret_cast<const uint8_t*>(text.Get())));

    // Whatever was read is written back as a text that reads as the same number.
    char written[kSignedTextBytes + 1];
    std::memset(written, 0x7f, sizeof written);
    const int length = FormatUnsigned(value, written);
    FUZZ_CHECK(length >= 1 && length < kUnsignedTextBytes && written[length] == '\0');
    FUZZ_CHECK(written[0] != '0' || length == 1);
    FUZZ_CHECK(TextToNumber(written) == value);
    FUZZ_CHECK(written[kSignedTextBytes] == 0x7f);

    std::memset(written, 0x7f, sizeof written);
    const int signedLength = FormatSigned(static_cast<int32_t>(value), written);
    FUZZ_CHECK(signedLength >= 1 && signedLength < kSignedTextBytes);
    FUZZ_CHECK(written[signedLength] == '\0' && written[kSignedTextBytes] == 0x7f);
    FUZZ_CHECK(TextToNumber(written) == value);

    // The value read, and the input's first four bytes as a value of any digit count.
    CheckWritten(value);
    if (size >= 4) {
        uint32_t raw;
        std::memcpy(&raw, data, sizeof raw);
        CheckWritten(raw);
        CheckWritten(raw >> (raw % 32));
    }
    return 0;
}
