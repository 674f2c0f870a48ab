// The module as the host loads it: the DLL, its entry points found by ordinal.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include "hiscore/host/entry_points.h"
#include "hiscore/win32/owned.h"
// Where the host finds the module, beside the program (ModulePath), is with the build's places.
#include "hosting/paths/build_paths.h"

class LoadedModule {
  public:
    LoadedModule() = default;
    explicit LoadedModule(const char* path) { Load(path); }

    bool Load(const char* path);
    void Unload();
    HMODULE Handle() const { return module_.get(); }
    bool Loaded() const { return static_cast<bool>(module_); }

    // The entry point at an ordinal, or null.
    FARPROC Entry(uint16_t ordinal) const;
    template <typename Signature> Signature Get(uint16_t ordinal) const {
        return reinterpret_cast<Signature>(reinterpret_cast<void*>(Entry(ordinal)));
    }
    // The entry point that a tag of hiscore/host/entry_points.h names, with its type:
    // Get<entry::Name>().
    template <typename Entry> typename Entry::Type Get() const {
        return Get<typename Entry::Type>(Entry::kOrdinal);
    }

  private:
    UniqueModule module_;
};
