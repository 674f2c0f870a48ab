/*
 * Counts and logs failed and skipped steps, with fixed results that a step can return directly.
 */
#include "hosting/sandbox/step_report.h"

bool StepReport::Fail(const Step& step, const std::string& message) {
    ++failures_;
    log_.Line("line %d: %s: %s", step.line, step.verb.c_str(), message.c_str());
    return false;
}

bool StepReport::Skip(const std::string& notice) {
    ++skipped_;
    log_.Text("skipped: " + notice);
    return true;
}
