// The steps a script may hold, one row a verb: how many arguments it takes, its usage, the check
// of its arguments and the step that runs it. A script is checked against this table as a whole
// before any step runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hosting/sandbox/dialog_answers.h"
#include "hosting/sandbox/script.h"
#include "hosting/sandbox/session.h"
#include "hosting/sandbox/step_report.h"

// What a step runs on: the session, the report of its failures and skips, and how the setup
// steps press the dialog's buttons.
struct StepContext {
    Session& session;
    StepReport& report;
    const ButtonPress& press;
};

struct StepVerb {
    const char* verb;
    size_t least;
    size_t most;
    const char* usage;
    // What is wrong with the arguments, or "" when they will do; null: any text will do.
    std::string (*check)(const std::vector<std::string>& args);
    // The step itself; false when it failed.
    bool (*run)(StepContext& context, const Step& step);
};

const std::vector<StepVerb>& StepVerbs();
// The verb's row, or null when no step has that verb.
const StepVerb* FindStepVerb(const std::string& verb);

// Every step whose verb no row has, or whose arguments its row does not take, becomes an error
// naming its line, in the order of the lines.
void CheckSteps(Script& script);
// The text split into steps and checked.
Script ReadScript(const std::string& text);

// Runs the step by its verb's row; false when it failed.
bool RunStep(StepContext& context, const Step& step);
