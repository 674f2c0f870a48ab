// The owner of a font entry in one of the host's font tables: the entry the drawing takes for a
// paint is given back to the host's table on every path out, as a GDI font would be deleted.
#pragma once

#include <cstdint>

#include "hiscore/host/services.h"
#include "hiscore/win32/owned.h"

// A font entry in one of the host's font tables, released with HostDeleteFont.
struct HostFontEntry {
    uint32_t fontServices;
    uint16_t handle;
    bool operator==(const HostFontEntry&) const = default;
};
struct HostFontEntryTraits {
    using Type = HostFontEntry;
    static constexpr HostFontEntry Invalid() { return HostFontEntry{0, 0}; }
    static bool IsValid(const HostFontEntry& entry) { return entry.handle != 0; }
    static void Release(const HostFontEntry& entry) {
        HostDeleteFont(entry.fontServices, entry.handle);
    }
};
using UniqueHostFontEntry = UniqueResource<HostFontEntryTraits>;
