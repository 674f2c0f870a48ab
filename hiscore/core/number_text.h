// The module's one reading of texts as numbers and its one writing of numbers as texts.
#pragma once

#include <cstdint>

// Room for the longest text of each kind, with its terminating zero.
constexpr int kUnsignedTextBytes = 11;
constexpr int kSignedTextBytes = 12;

// Space, tab, line feed, vertical tab, form feed and carriage return.
inline bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Leading white space, one optional sign, then decimal digits, accumulated modulo 2^32.
// A null text or a text without digits reads as 0.
uint32_t TextToNumber(const char* text);

// Digits only, no sign, no leading zeros; "0" for zero. Returns the number of characters.
int FormatUnsigned(uint32_t value, char* text);

// As FormatUnsigned, with a "-" before a negative value.
int FormatSigned(int32_t value, char* text);
