/*
 * Defines the dialogs' shared state, picks the edited name by selectedRow and copies names into
 * zero-filled texts.
 */
#include "hiscore/editor/scores_state.h"

#include <cstring>

ScoresDialogState scoresState;

WorkingName& EditedName() {
    return scoresState.workingNames[scoresState.selectedRow];
}

NameText NameTextOf(const WorkingName& workingName) {
    NameText name{};
    std::memcpy(name.text, workingName, kMaxNameChars);
    return name;
}
