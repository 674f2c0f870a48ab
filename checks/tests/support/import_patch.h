// One entry of a loaded module's import table pointed elsewhere for as long as the patch lives, so
// that a test sees (or steers) exactly the calls that the module itself makes to a system DLL,
// and none that the stand-in, the system or the test make.
#pragma once

#include <cstring>

#include <windows.h>

#include "checks/tests/support/import_table.h"

class ImportPatch {
  public:
    ImportPatch(HMODULE module, const char* dll, const char* function, void* replacement) {
        slot_ = FindSlot(module, dll, function);
        if (slot_ != nullptr) {
            original_ = reinterpret_cast<void*>(*slot_);
            Write(reinterpret_cast<ULONG_PTR>(replacement));
        }
    }
    ~ImportPatch() {
        if (slot_ != nullptr) {
            Write(reinterpret_cast<ULONG_PTR>(original_));
        }
    }
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    bool Applied() const { return slot_ != nullptr; }
    // The function that the module called before the patch.
    void* Original() const { return original_; }

  private:
    // The import address table's entry for a function imported by name, or null.
    static ULONG_PTR* FindSlot(HMODULE module, const char* dll, const char* function) {
        ULONG_PTR* found = nullptr;
        ForEachImport(module, [&](const ImportEntry& entry) {
            if (entry.name != nullptr && lstrcmpiA(entry.library, dll) == 0 &&
                std::strcmp(entry.name, function) == 0) {
                found = entry.slot;
            }
            return found == nullptr;
        });
        return found;
    }

    void Write(ULONG_PTR value) {
        DWORD protection = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &protection);
        *slot_ = value;
        VirtualProtect(slot_, sizeof *slot_, protection, &protection);
        FlushInstructionCache(GetCurrentProcess(), slot_, sizeof *slot_);
    }

    ULONG_PTR* slot_ = nullptr;
    void* original_ = nullptr;
};
