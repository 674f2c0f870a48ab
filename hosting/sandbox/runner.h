// The script runner: runs a checked script's steps in order on a session and stops at the first
// that fails.
#pragma once

#include <string>

#include "hosting/sandbox/dialog_answers.h"
#include "hosting/sandbox/script.h"
#include "hosting/sandbox/session.h"
#include "hosting/sandbox/step_report.h"

class ScriptRunner {
  public:
    explicit ScriptRunner(Session& session);

    // False when a step failed, and StoppedAt() gives its line. Steps that need an entry point
    // the module lacks are reported and skipped.
    bool Run(const Script& script);
    int StoppedAt() const { return stoppedAt_; }
    int Failures() const { return report_.Failures(); }
    int Skipped() const { return report_.Skipped(); }

    // How the setup steps press the dialog's button; by default as a person would
    // (PressButton).
    void PressButtonsWith(ButtonPress press) { press_ = std::move(press); }

  private:
    Session& session_;
    StepReport report_;
    ButtonPress press_;
    int stoppedAt_ = 0;
};

// The default session's script, beside the program.
std::string DefaultScriptPath();
