// Timing for the benchmarks: the best of several rounds, so that a stall of the machine does not
// count against either side.
#pragma once

#include <cstdio>
#include <functional>

#include <windows.h>

inline double BestMicroseconds(int rounds, int iterations, const std::function<void()>& body) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < iterations; ++i) {
            body();
        }
        QueryPerformanceCounter(&end);
        const double us = 1e6 * static_cast<double>(end.QuadPart - start.QuadPart) /
                          static_cast<double>(frequency.QuadPart) / iterations;
        if (us < best) {
            best = us;
        }
    }
    return best;
}

inline void Report(const char* what, double module, double bare) {
    std::printf("%-44s module %9.2f us  bare %9.2f us  module/bare %.3f  module's share %+.1f%%\n",
                what, module, bare, module / bare, 100.0 * (module - bare) / bare);
}
