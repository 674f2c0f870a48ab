// The players as the run-time events and the name entry count them.
#pragma once

#include <cstdint>

#include "hiscore/host/records.h"

constexpr int kPlayerCount = kPlayerScoreSlots;

// The score slot of a player number as events give it: players 1 to 4, 0 taken as player 1.
// -1 for any other number: only four players have a score slot.
inline int PlayerSlotOf(uint32_t playerArgument) {
    const int32_t player = static_cast<int32_t>(playerArgument);
    if (player < 0 || player > kPlayerCount) {
        return -1;
    }
    return player > 0 ? player - 1 : 0;
}
