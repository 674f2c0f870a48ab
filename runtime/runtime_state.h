// What the runtime keeps between the host's calls, shared by every object of the loaded module.
// Everything starts at zero when the module is loaded and nothing resets it afterwards.
#pragma once

#include <cstdint>

constexpr int kPlayerCount = 4;

struct RuntimeState {
    // Set by the first start-of-frame check: that check is put off by one call.
    uint16_t checkDeferred;
    // The last score of each player that "Has player a hiscore?" answered yes for.
    uint32_t reportedScores[kPlayerCount];
};

extern RuntimeState runtimeState;
