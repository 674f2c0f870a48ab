// Asking a player for a name when the score earns a place among the shown entries.
#pragma once

#include <cstdint>

#include "hiscore/host/records.h"

// Player 0 is player 1. Does nothing for a player outside the game or a score that does not
// qualify; otherwise runs the name dialog and enters the score under the name given.
// The player number is read as signed; the third argument is ignored.
uint32_t __stdcall AskPlayerName(RunObject* object, uint32_t player, uint32_t unused);
