// The steps a script may hold, one row a verb: how many arguments it takes, its usage, the check
// of its arguments and the session's step that runs it. A script is checked against this table
// as a whole before any step runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hosting/sandbox/script.h"

class Session;

struct StepVerb {
    const char* verb;
    size_t least;
    size_t most;
    const char* usage;
    // What is wrong with the arguments, or "" when they will do; null: any text will do.
    std::string (*check)(const std::vector<std::string>& args);
    // The step itself, run on the session; false when it failed.
    bool (*run)(Session& session, const Step& step);
};

const std::vector<StepVerb>& StepVerbs();
// The verb's row, or null when no step has that verb.
const StepVerb* FindStepVerb(const std::string& verb);
