// The stand-in's reading of the host's font description: the 16-bit LOGFONT layout of HostFont
// to the system's LOGFONTA and back, each face name ended within its room.
#pragma once

#include <cstring>

#include <windows.h>

#include "hiscore/host/stored_settings.h"

// Clearing the whole structure first means that nothing of its earlier contents survives, the face
// name's tail included. Signed values keep their sign as they widen: a height of -13 stays -13.
inline void HostFontToLogFontA(LOGFONTA& destination, const HostFont& source) {
    std::memset(&destination, 0, sizeof destination);
    destination.lfHeight = source.height;
    destination.lfWidth = source.width;
    destination.lfEscapement = source.escapement;
    destination.lfOrientation = source.orientation;
    destination.lfWeight = source.weight;
    destination.lfItalic = source.italic;
    destination.lfUnderline = source.underline;
    destination.lfStrikeOut = source.strikeOut;
    destination.lfCharSet = source.charSet;
    destination.lfOutPrecision = source.outPrecision;
    destination.lfClipPrecision = source.clipPrecision;
    destination.lfQuality = source.quality;
    destination.lfPitchAndFamily = source.pitchAndFamily;
    // The source's size governs the copy, so its face name must not have more room than the
    // destination's.
    std::memcpy(destination.lfFaceName, source.faceName, sizeof source.faceName);
    destination.lfFaceName[sizeof destination.lfFaceName - 1] = '\0';
}

// Each number is cut to its low 16 bits. A weight of 700 passes unchanged, but a height of 40000
// would arrive as -25536.
inline void LogFontAToHostFont(HostFont& destination, const LOGFONTA& source) {
    destination.height = static_cast<int16_t>(source.lfHeight);
    destination.width = static_cast<int16_t>(source.lfWidth);
    destination.escapement = static_cast<int16_t>(source.lfEscapement);
    destination.orientation = static_cast<int16_t>(source.lfOrientation);
    destination.weight = static_cast<int16_t>(source.lfWeight);
    destination.italic = source.lfItalic;
    destination.underline = source.lfUnderline;
    destination.strikeOut = source.lfStrikeOut;
    destination.charSet = source.lfCharSet;
    destination.outPrecision = source.lfOutPrecision;
    destination.clipPrecision = source.lfClipPrecision;
    destination.quality = source.lfQuality;
    destination.pitchAndFamily = source.lfPitchAndFamily;
    // Here the destination's size governs, and a name that fills that room loses its last
    // character to the terminator.
    std::memcpy(destination.faceName, source.lfFaceName, sizeof destination.faceName);
    destination.faceName[sizeof destination.faceName - 1] = '\0';
}
