// The default scores dialog, with the name dialog and the value dialog that it opens.
#pragma once

#include <cstdint>

#include <windows.h>

#include "editor/dialog_params.h"

// What the value dialog enters: a number within minimum..maximum, under the caption.
struct ValueRange {
    int32_t minimum;
    int32_t maximum;
    int32_t value;
    const char* caption;
};

// One set for the module: at most one default scores dialog is open at a time.
struct ScoresDialogState {
    char workingNames[kTableSize][kNameBytes];
    uint32_t workingScores[kTableSize];
    int16_t selectedRow; // the slot that the name or value dialog edits
    int16_t topRow;      // first row shown in both lists; the shared scroll bar's position
    int16_t topRowMax;
};

extern ScoresDialogState scoresDialogs;

INT_PTR CALLBACK ScoresDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK NameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ValueDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The slider position, 0..500, for the range's value; the slider spans at most -10000..10000.
uint16_t ValueToPosition(const ValueRange& range);
// The value for a slider position.
int32_t PositionToValue(const ValueRange& range, int16_t position);

// Runs the default scores dialog over the owner: 1 after OK, 0 after Cancel.
int32_t RunScoresDialog(HWND owner, DialogParams* params);
