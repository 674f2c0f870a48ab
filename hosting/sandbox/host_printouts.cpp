/*
 * Writes both reports line by line to the log, with a placeholder word wherever a list is empty.
 */
#include "hosting/sandbox/host_printouts.h"

#include <vector>

#include "hosting/standin/hostlib/score_file.h"

void PrintScoreFileSection(Log& log, const std::string& section) {
    log.Line("section [%s] of %s:", section.c_str(), ShownPath(ScoreFilePath()).c_str());
    const std::vector<std::string> lines = ScoreFileSection(section.c_str());
    if (lines.empty()) {
        log.Line("  (empty)");
    }
    for (const std::string& line : lines) {
        // Text takes the line as it stands, whereas Line would read a percent sign in it as a
        // format.
        log.Text("  " + line);
    }
}

void PrintModuleEntries(Log& log, const ModuleBinding& module) {
    log.Line("module %s", ShownPath(module.Path()).c_str());
    std::string present;
    for (const EntryPointName& entry : module.Present()) {
        // The separator goes before every name but the first, giving "A, B" with no trailing
        // comma.
        present += std::string(present.empty() ? "" : ", ") + entry.name;
    }
    std::string missing;
    for (const EntryPointName& entry : module.Missing()) {
        missing += std::string(missing.empty() ? "" : ", ") + entry.name;
    }
    log.Line("  exports: %s", present.empty() ? "none" : present.c_str());
    log.Line("  lacks: %s", missing.empty() ? "nothing" : missing.c_str());
}
