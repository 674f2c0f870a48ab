// The one sort of the module: passes over neighbours until a pass swaps nothing. A pair is
// swapped only when the later one ranks strictly higher, so equals keep their order.
#pragma once

// `ranksHigher(k)` tells whether item k + 1 ranks above item k; `swap(k)` exchanges the two.
template <typename RanksHigher, typename Swap>
void SortByNeighbourSwaps(int count, RanksHigher ranksHigher, Swap swap) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int k = 0; k + 1 < count; ++k) {
            if (ranksHigher(k)) {
                swap(k);
                swapped = true;
            }
        }
    }
}
