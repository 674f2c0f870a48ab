/*
 * Runs a script's steps through RunStep, with one context that shares the session, the report and
 * the button press among them.
 */
#include "hosting/sandbox/runner.h"

#include "hosting/sandbox/steps.h"
#include "hosting/sandbox/view_pump.h"
#include "hosting/paths/build_paths.h"

ScriptRunner::ScriptRunner(Session& session)
    : session_(session), report_(session.Out()), press_(PressButton) {}

bool ScriptRunner::Run(const Script& script) {
    StepContext context{session_, report_, press_};
    for (const Step& step : script.steps) {
        const bool done = RunStep(context, step);
        // Before the result is looked at, so the window is also brought up to date after a failing
        // step.
        ShowWindowNow(session_.View());
        if (!done) {
            stoppedAt_ = step.line;
            return false;
        }
    }
    return true;
}

std::string DefaultScriptPath() {
    return ProgramFolder() + "scripts\\default.txt";
}
