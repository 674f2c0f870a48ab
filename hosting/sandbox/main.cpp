// The sandbox host: runs the module as a game and as the editor would, on the stand-in services
// library. With a script it runs the steps without interaction; without one it opens the play
// window for a person at the display.
#include <cstdio>
#include <cstring>
#include <string>

#include "hosting/paths/build_paths.h"
#include "hosting/sandbox/runner.h"
#include "hosting/sandbox/session.h"
#include "hosting/sandbox/steps.h"
#include "hosting/sandbox/play_window.h"
#include "hosting/standin/hostlib/score_file.h"

namespace {

constexpr int kExitScriptErrors = 2;
constexpr int kExitStepFailed = 1;

// The C runtime leaves the output to a console unbuffered, and then hands Wine's console one
// character per write, each drawn on the terminal between the cursor hidden and shown again: a
// thousand lines took 18 s so, and 0.3 s written a line at a time. Both streams have a buffer, and
// every writer empties it at the end of what it says (the log at each line).
constexpr size_t kOutputBufferBytes = 64 * 1024;

// An error for the person at the console, there at once.
void Complain(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

void Usage() {
    std::printf("usage: sandbox.exe                    opens the sandbox window\n"
                "       sandbox.exe --default          runs the default script\n"
                "       sandbox.exe --script FILE      runs a script of host steps\n"
                "options: --pictures FOLDER  where pictures go (build\\pictures by default)\n"
                "         --module FILE      the module DLL (hiscore.dll beside the program)\n"
                "         --no-window        runs a script without the play window\n"
                "         --paused           opens the window with the frames paused (F7 goes on,\n"
                "                            F8 runs one frame)\n");
    std::fflush(stdout);
}

struct Options {
    std::string script;
    std::string pictures;
    std::string module;
    bool window = true;
    bool paused = false;
    bool help = false;
    std::string error;
};

Options ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--default") {
            options.script = DefaultScriptPath();
        } else if (arg == "--script" && hasValue) {
            options.script = argv[++i];
        } else if (arg == "--pictures" && hasValue) {
            options.pictures = argv[++i];
        } else if (arg == "--module" && hasValue) {
            options.module = argv[++i];
        } else if (arg == "--no-window") {
            options.window = false;
        } else if (arg == "--paused") {
            options.paused = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            options.error = "unknown or incomplete option " + arg;
        }
    }
    if (options.paused && !options.script.empty() && options.error.empty()) {
        options.error = "--paused is for the window without a script, whose frames a timer runs";
    }
    return options;
}

int RunScriptFile(Session& session, const Options& options, Log& log) {
    std::string text;
    if (!ReadTextFile(options.script, text)) {
        Complain("cannot read the script " + ShownPath(options.script) + "\n");
        return kExitScriptErrors;
    }
    const Script script = ReadScript(text);
    if (!script.errors.empty()) {
        Complain(ShownPath(options.script) +
                 ": the script has steps the sandbox does not understand:\n" + ErrorText(script));
        return kExitScriptErrors;
    }
    log.Line("running %s (%u steps) on %s", ShownPath(options.script).c_str(),
             static_cast<unsigned>(script.steps.size()),
             ShownPath(session.Module().Path()).c_str());
    if (options.window) {
        OpenPlayWindow(session, false);
    }
    ScriptRunner runner(session);
    const bool done = runner.Run(script);
    log.Text("");
    log.Line("pictures written:");
    for (const std::string& path : session.Pictures().Written()) {
        log.Line("  %s", ShownPath(path).c_str());
    }
    if (session.Pictures().Written().empty()) {
        log.Line("  none");
    }
    if (runner.Skipped() > 0) {
        log.Line("%d step(s) skipped, each with its reason above", runner.Skipped());
    }
    if (!done) {
        log.Line("stopped at line %d: that step failed, and the steps after it did not run",
                 runner.StoppedAt());
        return kExitStepFailed;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOFBF, kOutputBufferBytes);
    std::setvbuf(stderr, nullptr, _IOFBF, kOutputBufferBytes);
    const Options options = ReadOptions(argc, argv);
    if (options.help || !options.error.empty()) {
        if (!options.error.empty()) {
            Complain(options.error + "\n");
        }
        Usage();
        return options.help ? 0 : kExitScriptErrors;
    }
    Log log;
    Session session(options.module.empty() ? ModulePath() : options.module, options.pictures, log);
    if (!session.Ready()) {
        return kExitStepFailed;
    }
    if (!options.script.empty()) {
        return RunScriptFile(session, options, log);
    }
    return RunInteractive(session, options.paused);
}
