// The editor's questions about the object outside the event editor: its popup menu, its
// rectangle and resizing, its icon, cursor and description, and the entry points that this
// object has no use for.
#include <cstring>

#include "hiscore/host/numbers.h"
#include "hiscore/host/records.h"
#include "hiscore/module/exports.h"
#include "hiscore/module/module_instance.h"
#include "hiscore/win32/owned.h"
#include "hiscore/resources/resource_ids.h"

namespace {

constexpr int kDescriptionBytes = 128;

// A packed bitmap is its header, the colour table and the rows. The pixel data's size is kept
// in 16 bits, which suffices for the small pictures the host takes.
uint32_t PackedBitmapSize(const BITMAPINFOHEADER& header) {
    const uint32_t colourTable =
        header.biBitCount <= 8 ? sizeof(RGBQUAD) * (1u << header.biBitCount) : 0;
    const uint32_t rowBytes =
        (static_cast<uint32_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const uint16_t pixelBytes =
        static_cast<uint16_t>(rowBytes * static_cast<uint32_t>(header.biHeight));
    return sizeof(BITMAPINFOHEADER) + colourTable + pixelBytes;
}

// The host's 32-bit sum, wrapped as its own arithmetic wraps it, for places near the ends of the
// range.
int32_t WrappedSum(int32_t place, int16_t size) {
    return static_cast<int32_t>(static_cast<uint32_t>(place) +
                                static_cast<uint32_t>(static_cast<int32_t>(size)));
}

} // namespace

HISCORE_EXPORT uint32_t __stdcall AppendPopup(uint32_t, HMENU menu, uint32_t, uint32_t, uint32_t) {
    return static_cast<uint32_t>(DeleteMenu(menu, kHostEditCommand, MF_BYCOMMAND));
}

HISCORE_EXPORT void __stdcall GetObjectRect(uint32_t, RECT* rect, uint32_t,
                                            const EditStructure* settings) {
    rect->right = WrappedSum(rect->left, settings->width);
    rect->bottom = WrappedSum(rect->top, settings->height);
}

HISCORE_EXPORT uint32_t __stdcall ModifyObject(uint32_t, EditStructure* settings, uint32_t,
                                               uint32_t, uint32_t mode,
                                               const ObjectSizeRecord* size) {
    if (mode == kModifySize) {
        settings->width = size->width;
        settings->height = size->height;
    }
    return 0;
}

HISCORE_EXPORT int32_t __stdcall MakeIcon(uint32_t, void* destination, uint32_t, uint32_t,
                                          uint32_t) {
    HRSRC found = FindResourceA(moduleInstance, MAKEINTRESOURCEA(IDB_ICON), RT_BITMAP);
    if (found == nullptr) {
        return kNoIcon;
    }
    HGLOBAL icon = LoadResource(moduleInstance, found);
    if (icon == nullptr) {
        return kNoIcon;
    }
    // Released on every path once the bitmap is loaded, as the host's modules do.
    const UniqueLoadedResource loaded(icon);
    const void* bits = LockResource(icon);
    if (bits == nullptr) {
        return kNoIcon;
    }
    const auto* header = static_cast<const BITMAPINFOHEADER*>(bits);
    std::memcpy(destination, bits, PackedBitmapSize(*header));
    return 0;
}

HISCORE_EXPORT HCURSOR __stdcall GetObjectCursor(uint32_t, uint32_t, uint32_t, uint32_t) {
    return LoadCursorA(moduleInstance, MAKEINTRESOURCEA(IDCUR_OBJECT));
}

HISCORE_EXPORT uint32_t __stdcall GetDesc(uint32_t, char* destination, uint32_t, const char* text,
                                          uint32_t, uint32_t) {
    LocalBuffer format(kDescriptionBytes);
    if (!format) {
        return 0;
    }
    LoadStringA(moduleInstance, IDS_DESCRIPTION, format.As<char>(), kDescriptionBytes - 1);
    wsprintfA(destination, format.As<char>(), text);
    return 0;
}

HISCORE_EXPORT uint32_t __stdcall GetInfos(uint32_t code) {
    return code == 0 ? kInfoQueryAnswer : 0;
}

// Entry points that the host calls for every object; this one needs none of them.
HISCORE_EXPORT void __stdcall DefaultOI(uint32_t, uint32_t) {}
HISCORE_EXPORT void __stdcall InitObject(uint32_t, uint32_t, uint32_t, uint32_t) {}
HISCORE_EXPORT void __stdcall ReinitObject(uint32_t, uint32_t, uint32_t, uint32_t) {}
HISCORE_EXPORT uint32_t __stdcall LoadObject(uint32_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}
HISCORE_EXPORT void __stdcall UnloadObject(uint32_t, uint32_t, uint32_t) {}
HISCORE_EXPORT void __stdcall PutObject(uint32_t, uint32_t, uint32_t, uint32_t) {}
HISCORE_EXPORT void __stdcall RemoveObject(uint32_t, uint32_t, uint32_t, uint32_t) {}
HISCORE_EXPORT uint32_t __stdcall RebuildExt(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                             uint32_t) {
    return 0;
}
HISCORE_EXPORT void __stdcall EndModifyObject(uint32_t, uint32_t, uint32_t) {}
HISCORE_EXPORT uint32_t __stdcall IsTransparent(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}
HISCORE_EXPORT void __stdcall PrepareToWriteObject(uint32_t, uint32_t, uint32_t) {}
HISCORE_EXPORT void __stdcall UpdateFileNames(uint32_t, uint32_t, uint32_t, uint32_t) {}
HISCORE_EXPORT uint32_t __stdcall ExportTexts(uint32_t, uint32_t, uint32_t) {
    return 0;
}
HISCORE_EXPORT uint32_t __stdcall ImportTexts(uint32_t, uint32_t, uint32_t) {
    return 0;
}
