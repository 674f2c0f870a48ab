// What the steps of a script report as they run: a failure with its line, or a notice that a
// step, or part of it, could not run; each counted and written to the log.
#pragma once

#include <string>

#include "hosting/sandbox/log.h"
#include "hosting/sandbox/script.h"

class StepReport {
  public:
    explicit StepReport(Log& log) : log_(log) {}

    // False, for the step to give.
    bool Fail(const Step& step, const std::string& message);
    // True: the script goes on.
    bool Skip(const std::string& notice);

    int Failures() const { return failures_; }
    int Skipped() const { return skipped_; }

  private:
    Log& log_;
    int failures_ = 0;
    int skipped_ = 0;
};
