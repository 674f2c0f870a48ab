// What the runtime keeps between the host's calls, shared by every object of the loaded module.
// Everything starts at zero when the module is loaded and nothing resets it afterwards.
#pragma once

#include <cstdint>

#include "host/records.h"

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

struct RuntimeState {
    // Set by the first start-of-frame check: that check is put off by one call.
    uint16_t checkDeferred;
    // The last score of each player that "Has player a hiscore?" answered yes for.
    uint32_t reportedScores[kPlayerCount];
};

extern RuntimeState runtimeState;
