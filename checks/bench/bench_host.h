// What the benchmarks that run the module on the stand-in share: the module itself, and the
// count of the calls that the stand-in's free services answered.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "hosting/standin/hostlib/host_log.h"
#include "hosting/standin/hostlib/host_session.h"
#include "hosting/standin/hostlib/loaded_module.h"
#include "hosting/standin/hostlib/score_file.h"

// The module beside the program; without it the benchmark ends at once (exit code 1).
inline LoadedModule LoadModuleOrExit() {
    LoadedModule module(ModulePath().c_str());
    if (!module.Loaded()) {
        std::printf("no module at %s\n", ModulePath().c_str());
        std::exit(1);
    }
    return module;
}

// The free services' calls from one look to the next, so that each step checks its own calls.
class FreeCallCount {
  public:
    FreeCallCount() : seen_(StandinFreeCallCount()) {}
    // Whether exactly that many calls were answered since the last look.
    bool Exactly(uint32_t calls) {
        const uint32_t now = StandinFreeCallCount();
        const bool exact = now - seen_ == calls;
        seen_ = now;
        return exact;
    }

  private:
    uint32_t seen_;
};
