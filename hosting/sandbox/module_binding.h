// The module as the host sees it: a DLL whose entry points are found by ordinal, and the routine
// tables that GetRunObjectInfos hands out. Nothing here reaches into the module's code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosting/standin/hostlib/loaded_module.h"

// Every entry point the host may call, with the ordinal it is exported at.
struct EntryPointName {
    uint16_t ordinal;
    const char* name;
};
const std::vector<EntryPointName>& KnownEntryPoints();
const char* EntryPointNameOf(uint16_t ordinal);

// The three families of events, as GetRunObjectInfos lists them.
enum class Family { Condition, Action, Expression };

class ModuleBinding {
  public:
    bool Load(const std::string& path);
    bool Loaded() const { return module_.Loaded(); }
    const std::string& Path() const { return path_; }

    bool Has(uint16_t ordinal) const { return module_.Entry(ordinal) != nullptr; }
    // The entry point that the tag names (entry::SelectPopup), or null when it is not exported.
    template <typename Entry> typename Entry::Type Get() const { return module_.Get<Entry>(); }
    // "the module does not export HandleRunObject (ordinal 52)"
    static std::string MissingText(uint16_t ordinal);
    std::vector<EntryPointName> Present() const;
    std::vector<EntryPointName> Missing() const;

    // GetRunObjectInfos, asked once; false when the module has no events to offer.
    bool Routines();
    const RunObjectInfos& Infos() const { return infos_; }
    int Count(Family family) const;
    // The routine of a code, or null when the code is outside the family's table.
    entry::Condition Condition(int code) const;
    entry::Action Action(int code) const;
    entry::Expression Expression(int code) const;

  private:
    LoadedModule module_;
    std::string path_;
    bool asked_ = false;
    bool haveRoutines_ = false;
    RunObjectInfos infos_{};
};
