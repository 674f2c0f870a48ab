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

void Usage() {
    std::printf("usage: sandbox.exe                    opens the sandbox window\n"
                "       sandbox.exe --default          runs the default script\n"
                "       sandbox.exe --script FILE      runs a script of host steps\n"
                "options: --pictures FOLDER  where pictures go (build\\pictures by default)\n"
                "         --module FILE      the module DLL (hiscore.dll beside the program)\n"
                "         --no-window        runs a script without the play window\n"
                "         --paused           opens the window with the frames paused (F7 goes on,\n"
                "                            F8 runs one frame)\n");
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
        std::fprintf(stderr, "cannot read the script %s\n", ShownPath(options.script).c_str());
        return kExitScriptErrors;
    }
    const Script script = ReadScript(text);
    if (!script.errors.empty()) {
        std::fprintf(stderr, "%s: the script has steps the sandbox does not understand:\n%s",
                     ShownPath(options.script).c_str(), ErrorText(script).c_str());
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
    const Options options = ReadOptions(argc, argv);
    if (options.help || !options.error.empty()) {
        if (!options.error.empty()) {
            std::fprintf(stderr, "%s\n", options.error.c_str());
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
