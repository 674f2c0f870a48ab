// Preloaded into the Wine programs of the test sessions (scripts/wine-slots.sh). Wine's text
// drawing rounds every coordinate it maps through floor, thousands of times in a frame drawn
// through HostDrawText, and the 32-bit C library's floor saves and restores the whole x87
// environment around each call. This one gives the same result for every double without it.
#include "checks/wine/exact_floor.h"

extern "C" double floor(double x) {
    return ExactFloor(x);
}
