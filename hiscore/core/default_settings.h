// What a new object's settings hold before its author changes them: CreateObject writes them
// into the host's record before the setup dialog opens, and whoever plays the host's editor
// starts from the same. Every default name is the one text given (the module's string 20115).
#pragma once

#include "hiscore/core/bounded_text.h"
#include "hiscore/host/stored_settings.h"

inline void WriteDefaultSettings(EditStructure& settings, const char* defaultName) {
    settings.width = 200;
    settings.colour = 0x000000FF;
    settings.height = 150;
    settings.nameLength = 15;
    settings.count = 10;
    settings.font.height = 10;
    settings.options = NameFirst | CheckAtStart;
    settings.font.width = 8;
    for (int slot = 0; slot < kTableSize; ++slot) {
        CopyBoundedText(settings.defaultNames[slot], kNameBytes, defaultName);
        settings.defaultScores[slot] = 0;
    }
}
