// What a terminal costs the sandbox: the same script of 1,203 steps (an insert, the table printed
// and a frame, 400 times: about 5,200 lines) run by sandbox.exe without its window, its output
// once to a file and once to the console this program writes to, in alternating rounds of one
// run; the figures are the seconds of each and their ratio round by round. Run it by hand inside
// the Wine environment with its output on a terminal (under script(1), say), like the sandbox:
// the console's rounds print the sandbox's lines there.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include "checks/bench/bench_timing.h"
#include "hosting/paths/build_paths.h"

namespace {

constexpr int kRounds = 3; // unless the argument says how many
constexpr int kInserts = 400;

// The temporary folder, without the backslash at its end (which would escape a closing quote).
std::string TemporaryFolder() {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    std::string path = folder;
    while (!path.empty() && path.back() == '\\') {
        path.pop_back();
    }
    return path;
}

std::string WriteScript(const std::string& path) {
    std::ofstream file(path);
    file << "section \"Bench console\"\nforget\ncreate\n";
    for (int i = 0; i < kInserts; ++i) {
        file << "action insert " << 1000 + i << " \"Player " << i << "\"\nprint table\nframes 1\n";
    }
    return file ? "" : "cannot write " + path;
}

// Seconds for one run of the sandbox with its output (and its errors) on the handle; negative
// when it did not start or did not end well.
double RunSeconds(const std::string& script, HANDLE output) {
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = output;
    start.hStdError = output;
    PROCESS_INFORMATION process{};
    std::string command = "\"" + ProgramFolder() + "sandbox.exe\" --no-window --pictures \"" +
                          TemporaryFolder() + "\" --script \"" + script + "\"";
    LARGE_INTEGER frequency, begin, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &start, &process)) {
        return -1.0;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    QueryPerformanceCounter(&end);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code == 0 ? static_cast<double>(end.QuadPart - begin.QuadPart) /
                           static_cast<double>(frequency.QuadPart)
                     : -1.0;
}

} // namespace

int main(int argc, char** argv) {
    // The figures in one write, as the sandbox writes its lines: a console's output is unbuffered
    // in the C runtime, and Wine's console then takes each character as a write of its own.
    std::setvbuf(stdout, nullptr, _IOFBF, 4096);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : kRounds;
    if (rounds < 1) {
        std::printf("usage: bench_console.exe [ROUNDS]\n");
        return 2;
    }
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(console, &mode)) {
        std::printf("the output is not a console: run this on a terminal (script -q -c \"wine "
                    "bench_console.exe\" /dev/null, say)\n");
        return 2;
    }
    const std::string script = TemporaryFolder() + "\\bench_console.txt";
    const std::string outputFile = TemporaryFolder() + "\\bench_console.out";
    if (const std::string problem = WriteScript(script); !problem.empty()) {
        BenchFailed(problem.c_str());
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    std::vector<double> toFile, toConsole;
    for (int round = 0; round < rounds; ++round) {
        HANDLE file = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            BenchFailed("cannot write the output file");
        }
        const double fileSeconds = RunSeconds(script, file);
        CloseHandle(file);
        const double consoleSeconds = RunSeconds(script, console);
        if (fileSeconds < 0 || consoleSeconds < 0) {
            BenchFailed("the sandbox did not run the script to its end");
        }
        toFile.push_back(fileSeconds);
        toConsole.push_back(consoleSeconds);
    }
    DeleteFileA(outputFile.c_str());
    DeleteFileA(script.c_str());
    const Spread file = SpreadOf(toFile);
    const Spread shown = SpreadOf(toConsole);
    const Spread ratio = SpreadOf(RoundRatios(toConsole, toFile));
    std::printf("\nsandbox.exe --no-window on %d steps, %d rounds, each to a file and to this "
                "console\n",
                3 * kInserts + 3, rounds);
    std::printf("  to a file        median %7.2f s  [range %.2f..%.2f]\n", file.median, file.lowest,
                file.highest);
    std::printf("  to the console   median %7.2f s  [range %.2f..%.2f]\n", shown.median,
                shown.lowest, shown.highest);
    std::printf("  console/file     median %7.2f    [range %.2f..%.2f]\n", ratio.median,
                ratio.lowest, ratio.highest);
    return 0;
}
