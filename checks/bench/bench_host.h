// What the benchmarks that run the module on the stand-in share: the module itself, and the
// count of the calls that the stand-in's free services answered.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosting/paths/build_paths.h"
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

// The other builds of the module that a benchmark times beside this one: those its command line
// names, or hiscore_before.dll beside the program. Each is loaded once for the whole run; those
// that load are listed with their file names, in the order given.
class OtherBuilds {
  public:
    OtherBuilds(int argc, char** argv, const LoadedModule& self) : paths_(argv + 1, argv + argc) {
        if (paths_.empty()) {
            paths_.push_back(ProgramFolder() + "hiscore_before.dll");
        }
        modules_ = std::vector<LoadedModule>(paths_.size());
        for (size_t k = 0; k < paths_.size(); ++k) {
            modules_[k].Load(paths_[k].c_str());
            labels_.push_back(paths_[k].substr(paths_[k].find_last_of("\\/") + 1));
            if (!modules_[k].Loaded()) {
                std::printf("no other build at %s\n", paths_[k].c_str());
                continue;
            }
            if (modules_[k].Handle() == self.Handle()) {
                std::printf("FAILED: another build was taken for this one\n");
                std::exit(1);
            }
            std::printf("beside this build: %s\n", paths_[k].c_str());
        }
    }
    // Calls add(label, module) for each build that loaded.
    template <typename Add> void EachLoaded(Add add) const {
        for (size_t k = 0; k < modules_.size(); ++k) {
            if (modules_[k].Loaded()) {
                add(labels_[k].c_str(), modules_[k]);
            }
        }
    }

  private:
    std::vector<std::string> paths_;
    std::vector<LoadedModule> modules_;
    std::vector<std::string> labels_;
};
