// What a step of the GUI driver came to: done, or why it was not, for the caller's message.
#pragma once

#include <string>
#include <utility>

class InputResult {
  public:
    static InputResult Done() { return InputResult(true, std::string()); }
    static InputResult Failed(std::string why) { return InputResult(false, std::move(why)); }

    explicit operator bool() const { return done_; }
    bool IsDone() const { return done_; }
    // Empty when the step was done.
    const std::string& Why() const { return why_; }

  private:
    InputResult(bool done, std::string why) : done_(done), why_(std::move(why)) {}

    bool done_;
    std::string why_;
};
