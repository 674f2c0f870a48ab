// Timing for the benchmarks. Every round is kept: the figures are medians with their spread
// (quartiles and extremes) over all rounds, never the best of them. Two sides compared as a ratio
// run in alternating rounds of the same run, so that both see the machine as it is.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <windows.h>

// A step of the benchmark; false when a result was not what it must be.
using BenchStep = std::function<bool()>;

struct Spread {
    double median;
    double lowQuartile;
    double highQuartile;
    double lowest;
    double highest;
};

inline double Quantile(const std::vector<double>& sorted, double q) {
    const double at = q * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

inline Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {Quantile(values, 0.5), Quantile(values, 0.25), Quantile(values, 0.75), values.front(),
            values.back()};
}

// Stops the benchmark: a figure measured on wrong results would mean nothing.
[[noreturn]] inline void BenchFailed(const char* what) {
    std::printf("FAILED: %s\n", what);
    std::fflush(stdout);
    std::exit(1);
}

// Nanoseconds per step of one round of `iterations` steps.
inline double RoundNanoseconds(int iterations, const BenchStep& step, const char* what) {
    static const double ticksPerSecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < iterations; ++i) {
        if (!step()) {
            BenchFailed(what);
        }
    }
    QueryPerformanceCounter(&end);
    return 1e9 * static_cast<double>(end.QuadPart - start.QuadPart) / ticksPerSecond / iterations;
}

inline std::vector<double> Rounds(int rounds, int iterations, const BenchStep& step,
                                  const char* what) {
    std::vector<double> ns;
    for (int round = 0; round < rounds; ++round) {
        ns.push_back(RoundNanoseconds(iterations, step, what));
    }
    return ns;
}

inline void PrintSpread(const char* unit, double scale, const Spread& s) {
    std::printf("median %9.1f %s  [quartiles %.1f..%.1f, range %.1f..%.1f]", s.median / scale, unit,
                s.lowQuartile / scale, s.highQuartile / scale, s.lowest / scale, s.highest / scale);
}

// Round by round, each value less the floor of the same round.
inline std::vector<double> LessFloor(const std::vector<double>& values,
                                     const std::vector<double>& floor) {
    std::vector<double> net;
    for (size_t i = 0; i < values.size(); ++i) {
        net.push_back(values[i] - floor[i]);
    }
    return net;
}

// Round by round, the first side's time over the second's in the same round.
inline std::vector<double> RoundRatios(const std::vector<double>& first,
                                       const std::vector<double>& second) {
    std::vector<double> ratio;
    for (size_t i = 0; i < first.size(); ++i) {
        ratio.push_back(first[i] / second[i]);
    }
    return ratio;
}

// One line: the first side against the second, round by round, as "WHAT FIRST / SECOND".
inline void PrintRatio(const char* what, const char* firstLabel, const std::vector<double>& first,
                       const char* secondLabel, const std::vector<double>& second) {
    const Spread r = SpreadOf(RoundRatios(first, second));
    std::printf("  %s%s / %s: median %.3f  [quartiles %.3f..%.3f]\n", what, firstLabel, secondLabel,
                r.median, r.lowQuartile, r.highQuartile);
}

// The module's cost alone, less what the free services' calls themselves cost.
inline void ReportModuleOnly(const char* what, int rounds, int iterations,
                             const std::vector<double>& module, const std::vector<double>& floor) {
    const std::vector<double> net = LessFloor(module, floor);
    std::printf("%s, %d rounds of %d\n", what, rounds, iterations);
    std::printf("  module on free services   ");
    PrintSpread("ns", 1.0, SpreadOf(module));
    std::printf("\n  the free calls alone      ");
    PrintSpread("ns", 1.0, SpreadOf(floor));
    std::printf("\n  module's own work         ");
    PrintSpread("ns", 1.0, SpreadOf(net));
    std::printf("\n");
}

// Two sides timed round by round, each in microseconds, and the ratio of the first to the second
// taken round by round.
inline void PrintSides(const char* firstLabel, const std::vector<double>& first,
                       const char* secondLabel, const std::vector<double>& second,
                       const char* ratioLabel) {
    std::printf("  %-26s", firstLabel);
    PrintSpread("us", 1000.0, SpreadOf(first));
    std::printf("\n  %-26s", secondLabel);
    PrintSpread("us", 1000.0, SpreadOf(second));
    const Spread r = SpreadOf(RoundRatios(first, second));
    std::printf("\n  %-26smedian %9.3f     [quartiles %.3f..%.3f, range %.3f..%.3f]\n", ratioLabel,
                r.median, r.lowQuartile, r.highQuartile, r.lowest, r.highest);
}

// The module on the real stand-in against the bare host calls it makes, round by round.
inline void ReportRatio(const char* what, int rounds, int iterations,
                        const std::vector<double>& module, const std::vector<double>& bare) {
    std::printf("%s, %d rounds of %d\n", what, rounds, iterations);
    PrintSides("module on the stand-in", module, "bare host calls", bare, "module/bare");
}

// Rounds of two sides taken in turn, the side that goes first alternating.
inline void AlternateRounds(int rounds, int iterations, const BenchStep& first,
                            const char* firstWhat, std::vector<double>& firstNs,
                            const BenchStep& second, const char* secondWhat,
                            std::vector<double>& secondNs) {
    firstNs.clear();
    secondNs.clear();
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            firstNs.push_back(RoundNanoseconds(iterations, first, firstWhat));
            secondNs.push_back(RoundNanoseconds(iterations, second, secondWhat));
        } else {
            secondNs.push_back(RoundNanoseconds(iterations, second, secondWhat));
            firstNs.push_back(RoundNanoseconds(iterations, first, firstWhat));
        }
    }
}

// Rounds of several sides taken in turn, each round starting one side further on, so that no
// side always runs first or after the same other.
inline void RotateRounds(int rounds, int iterations, const std::vector<BenchStep>& steps,
                         const std::vector<const char*>& whats,
                         std::vector<std::vector<double>>& ns) {
    ns.assign(steps.size(), {});
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < steps.size(); ++k) {
            const size_t side = (static_cast<size_t>(round) + k) % steps.size();
            ns[side].push_back(RoundNanoseconds(iterations, steps[side], whats[side]));
        }
    }
}
