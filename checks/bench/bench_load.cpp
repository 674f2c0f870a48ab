// What loading the module costs a game: LoadLibrary + FreeLibrary of hiscore.dll beside that of
// a minimal DLL built with the same flags and runtime, interleaved in one run, as medians of
// rounds with their quartiles. Once as a game that has not loaded COMDLG32 (the usual case at
// run time), once with COMDLG32 loaded by the host first. ZELS32.dll is loaded before either, as
// the host has it. Argument: another module to measure in place of hiscore.dll beside the program.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

namespace {

constexpr int kRounds = 31;
constexpr int kLoadsPerRound = 40;

std::string BesideProgram(const char* name) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Microseconds for one LoadLibrary + FreeLibrary, averaged over one round; negative on failure.
double LoadAndFreeMicroseconds(const std::string& path) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kLoadsPerRound; ++i) {
        HMODULE module = LoadLibraryA(path.c_str());
        if (module == nullptr) {
            return -1.0;
        }
        FreeLibrary(module);
    }
    QueryPerformanceCounter(&end);
    return 1e6 * Seconds(start, end) / kLoadsPerRound;
}

struct Spread {
    double lower, median, upper;
};

Spread Quartiles(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return {values[n / 4], values[n / 2], values[(3 * n) / 4]};
}

bool Measure(const char* what, const std::string& module, const std::string& minimal) {
    std::vector<double> moduleTimes, minimalTimes, ratios;
    for (int round = 0; round < kRounds; ++round) {
        const double m = LoadAndFreeMicroseconds(module);
        const double b = LoadAndFreeMicroseconds(minimal);
        if (m < 0 || b < 0) {
            std::printf("cannot load %s or %s (error %lu)\n", module.c_str(), minimal.c_str(),
                        GetLastError());
            return false;
        }
        moduleTimes.push_back(m);
        minimalTimes.push_back(b);
        ratios.push_back(m / b);
    }
    const Spread m = Quartiles(moduleTimes), b = Quartiles(minimalTimes), r = Quartiles(ratios);
    std::printf("%s\n", what);
    std::printf("  module  median %8.1f us  quartiles %8.1f .. %8.1f\n", m.median, m.lower,
                m.upper);
    std::printf("  minimal median %8.1f us  quartiles %8.1f .. %8.1f\n", b.median, b.lower,
                b.upper);
    std::printf("  module/minimal per round: median %.2f  quartiles %.2f .. %.2f\n", r.median,
                r.lower, r.upper);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::string module = argc > 1 ? argv[1] : BesideProgram("hiscore.dll");
    const std::string minimal = BesideProgram("bench_minimal.dll");
    if (LoadLibraryA(BesideProgram("ZELS32.dll").c_str()) == nullptr) {
        std::printf("cannot load ZELS32.dll beside the program\n");
        return 1;
    }
    std::printf("LoadLibrary + FreeLibrary of %s, %d rounds of %d\n", module.c_str(), kRounds,
                kLoadsPerRound);
    if (!Measure("a game that has not loaded COMDLG32:", module, minimal)) {
        return 1;
    }
    LoadLibraryA("comdlg32.dll");
    return Measure("with COMDLG32 loaded by the host:", module, minimal) ? 0 : 1;
}
