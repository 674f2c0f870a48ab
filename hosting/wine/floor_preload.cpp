// Preloaded into the Wine programs of the test sessions (scripts/wine-slots.sh). Wine's text
// drawing rounds every coordinate it maps through floor: the 32-bit C library's floor saves and
// restores the whole x87 environment around each call, and that came to two fifths of the time of
// a frame drawn through HostDrawText. This one gives the same result for every double.
#include "hosting/wine/exact_floor.h"

extern "C" double floor(double x) {
    return ExactFloor(x);
}
