// The import table of a loaded module, as the loader left it: every function the module imports,
// with the entry of the import address table through which the module calls it.
#pragma once

#include <cstdint>

#include <windows.h>

struct ImportEntry {
    const char* library; // as the table spells it
    const char* name;    // null for an import by ordinal
    uint16_t ordinal;    // for an import by ordinal
    ULONG_PTR* slot;     // where the module reads the function's address
};

// Calls visit(const ImportEntry&) for each import in the table's order, until it returns false.
template <typename Visit> void ForEachImport(HMODULE module, Visit visit) {
    auto* base = reinterpret_cast<uint8_t*>(module);
    if (base == nullptr) {
        return;
    }
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return;
    }
    for (auto* descriptor =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        const auto* library = reinterpret_cast<const char*>(base + descriptor->Name);
        // The names' list may be gone from a bound image; the slots then still hold them.
        const DWORD namesAt = descriptor->OriginalFirstThunk != 0 ? descriptor->OriginalFirstThunk
                                                                  : descriptor->FirstThunk;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + namesAt);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            ImportEntry entry{library, nullptr, 0,
                              reinterpret_cast<ULONG_PTR*>(&slots->u1.Function)};
            if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal)) {
                entry.ordinal = static_cast<uint16_t>(IMAGE_ORDINAL32(names->u1.Ordinal));
            } else {
                entry.name = reinterpret_cast<const char*>(
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)
                        ->Name);
            }
            if (!visit(entry)) {
                return;
            }
        }
    }
}
