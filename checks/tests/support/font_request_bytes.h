// The 104 bytes of the font request that the host expects with HostCreateFont, laid out by their
// offsets: zeros but for 1 at 10, the 50 bytes of the host font at 14, the style text at 64
// (at most 31 characters), 2 at 98 and 255 at 102.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> FontRequestBytes(const void* hostFont, const char* styleText) {
    std::vector<uint8_t> bytes(104, 0);
    bytes[10] = 1;
    std::memcpy(&bytes[14], hostFont, 50);
    std::strncpy(reinterpret_cast<char*>(&bytes[64]), styleText, 31);
    bytes[98] = 2;
    bytes[102] = 255;
    return bytes;
}
