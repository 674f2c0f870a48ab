// The object's stored settings record, kept by the host in the game file, and the host's font
// description that it holds. Neither holds an address and every field has a fixed width, so both
// lie the same in the 32-bit module and in the native builds of the table core. Their numbers are
// read in place, in the machine's own byte order: they read as the game file holds them only on a
// little-endian machine, which every build of them is made for.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the stored records are read in place, in the game file's byte order");

constexpr int kTableSize = 20;
constexpr int kNameBytes = 41;
constexpr int kMaxNameChars = kNameBytes - 1;
constexpr int kMaxCount = kTableSize;

enum OptionBits : uint16_t {
    HideAtStart = 1,
    NameFirst = 2,
    CheckAtStart = 4,
    NamesOnly = 8,
};

#pragma pack(push, 1)

// Laid out as the 16-bit LOGFONT.
struct HostFont {
    int16_t height;
    int16_t width;
    int16_t escapement;
    int16_t orientation;
    int16_t weight;
    uint8_t italic;
    uint8_t underline;
    uint8_t strikeOut;
    uint8_t charSet;
    uint8_t outPrecision;
    uint8_t clipPrecision;
    uint8_t quality;
    uint8_t pitchAndFamily;
    char faceName[32];
};
static_assert(offsetof(HostFont, height) == 0);
static_assert(offsetof(HostFont, width) == 2);
static_assert(offsetof(HostFont, escapement) == 4);
static_assert(offsetof(HostFont, orientation) == 6);
static_assert(offsetof(HostFont, weight) == 8);
static_assert(offsetof(HostFont, italic) == 10);
static_assert(offsetof(HostFont, underline) == 11);
static_assert(offsetof(HostFont, strikeOut) == 12);
static_assert(offsetof(HostFont, charSet) == 13);
static_assert(offsetof(HostFont, outPrecision) == 14);
static_assert(offsetof(HostFont, clipPrecision) == 15);
static_assert(offsetof(HostFont, quality) == 16);
static_assert(offsetof(HostFont, pitchAndFamily) == 17);
static_assert(offsetof(HostFont, faceName) == 18);
static_assert(sizeof(HostFont) == 50);

struct EditStructure {
    uint8_t hostHeader[8];
    int16_t count;
    int16_t nameLength;
    uint16_t options;
    HostFont font;
    uint32_t colour;
    char styleText[40];
    char defaultNames[kTableSize][kNameBytes];
    uint32_t defaultScores[kTableSize];
    int16_t width;
    int16_t height;
    uint8_t reserved[8];
};
static_assert(offsetof(EditStructure, hostHeader) == 0);
static_assert(offsetof(EditStructure, count) == 8);
static_assert(offsetof(EditStructure, nameLength) == 10);
static_assert(offsetof(EditStructure, options) == 12);
static_assert(offsetof(EditStructure, font) == 14);
static_assert(offsetof(EditStructure, colour) == 64);
static_assert(offsetof(EditStructure, styleText) == 68);
static_assert(offsetof(EditStructure, defaultNames) == 108);
static_assert(offsetof(EditStructure, defaultScores) == 928);
static_assert(offsetof(EditStructure, width) == 1008);
static_assert(offsetof(EditStructure, height) == 1010);
static_assert(offsetof(EditStructure, reserved) == 1012);
static_assert(sizeof(EditStructure) == 1020);

#pragma pack(pop)
