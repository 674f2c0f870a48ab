// The score text reader on texts of any bytes, and the writers' texts read back.
#include "fuzz/fuzz_guarded.h"
#include "core/number_text.h"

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
    return 0;
}
