// The working copies of the default scores dialog, which the name dialog edits in place.
#pragma once

#include <cstdint>

#include "hiscore/host/stored_settings.h"

// One name of the working copy, as the record holds it: not always ending with a zero.
using WorkingName = char[kNameBytes];

// The working copies, the row being edited and the scroll state of the default scores dialog.
// The module keeps one set, since at most one default scores dialog is open at a time; the
// dialogs themselves are opened with the setup dialog's DialogParams, as the host expects, and
// reach this set by its name.
struct ScoresDialogState {
    WorkingName workingNames[kTableSize];
    uint32_t workingScores[kTableSize];
    int16_t selectedRow; // the slot that the name dialog or the value dialog edits
    int16_t topRow;      // first row shown in both lists; the shared scroll bar's position
    int16_t topRowMax;
};

extern ScoresDialogState scoresState;

// The working name of the row chosen in the default scores dialog, which the name dialog edits.
WorkingName& EditedName();

// A working name as a text that ends within its entry, even when the record's name lacks its
// zero; the working copy itself keeps every byte, so that OK writes back what it found.
struct NameText {
    char text[kNameBytes];
};

NameText NameTextOf(const WorkingName& workingName);
