/*
 * Keeps logged lines in memory and, with echo on, also writes them to standard output at once.
 */
#include "sandbox/log.h"

#include <cstdarg>
#include <cstdio>

void Log::Line(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // Cuts a formatted line to 1023 characters; Text has no such limit.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Text(line);
}

void Log::Text(const std::string& line) {
    kept_ += line;
    kept_ += '\n';
    if (echo_) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}
