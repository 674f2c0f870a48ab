/*
 * Wires the module, the host's records and both faces together, then loads the module. A failed
 * load is logged, not thrown, so callers must ask Ready() before running anything.
 */
#include "hosting/sandbox/session.h"

Session::Session(const std::string& modulePath, const std::string& picturesFolder, Log& log)
    : log_(log), play_(module_, host_, log), editor_(module_, host_, log),
      pictures_(picturesFolder, log) {
    if (!module_.Load(modulePath)) {
        log_.Line("cannot load the module %s", ShownPath(modulePath).c_str());
    }
    host_.SetSection(section_.c_str());
    host_.SetPlayers(1, 0);
}

void Session::SetSection(const std::string& name) {
    section_ = name;
    // Passes the member's text, which outlives the caller's string.
    host_.SetSection(section_.c_str());
}

void Session::SetView(HWND window) {
    view_ = window;
    play_.SetWindow(window);
    editor_.SetWindow(window);
}
