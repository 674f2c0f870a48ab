// One entry of a loaded module's import table pointed elsewhere for as long as the patch lives, so
// that a test sees (or steers) exactly the calls that the module itself makes to a system DLL,
// and none that the stand-in, the system or the test make.
#pragma once

#include <cstring>

#include <windows.h>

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
        auto* base = reinterpret_cast<uint8_t*>(module);
        if (base == nullptr) {
            return nullptr;
        }
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports =
            nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (imports.VirtualAddress == 0) {
            return nullptr;
        }
        for (auto* descriptor =
                 reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             descriptor->Name != 0; ++descriptor) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + descriptor->Name), dll) != 0) {
                continue;
            }
            const DWORD namesAt = descriptor->OriginalFirstThunk != 0
                                      ? descriptor->OriginalFirstThunk
                                      : descriptor->FirstThunk;
            auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + namesAt);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                    continue;
                }
                const auto* byName =
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                    return reinterpret_cast<ULONG_PTR*>(&slots->u1.Function);
                }
            }
        }
        return nullptr;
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
