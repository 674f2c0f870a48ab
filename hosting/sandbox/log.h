// What the sandbox tells the person running it: every line goes to the console at once and is
// kept, so that a test can read what a session printed.
#pragma once

#include <string>

// A file's path as the person running the sandbox knows it: under Wine, the Unix path of a
// Windows one (Z:\\home\\ann\\pics -> /home/ann/pics); elsewhere, or when Wine cannot say, the
// path as given.
std::string ShownPath(const std::string& path);

class Log {
  public:
    explicit Log(bool echo = true) : echo_(echo) {}
#if defined(__GNUC__)
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
#else
    void Line(const char* format, ...);
#endif
    void Text(const std::string& line);
    const std::string& Kept() const {
        return kept_;
    }
    void Clear() {
        kept_.clear();
    }

  private:
    bool echo_;
    std::string kept_;
};
