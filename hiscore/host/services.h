// The host's services library, ZELS32.dll: every service with its ordinal, result and arguments,
// written here once. The module imports them by ordinal (zels32.def beside this file); the
// stand-in library defines and exports them under the same declarations.
#pragma once

#include <cstdint>

#include "hiscore/host/records.h"

#ifdef ZELS32_BUILD
#define HOST_SERVICE extern "C" __declspec(dllexport)
#else
#define HOST_SERVICE extern "C" __declspec(dllimport)
#endif

// Every service the module uses: X(ordinal, result, name, arguments).
#define HOST_SERVICES(X)                                                                           \
    X(12, int32_t, HostDialogBox,                                                                  \
      (HINSTANCE instance, uint32_t dialogId, HWND owner, DLGPROC procedure, uint32_t zero1,       \
       uint32_t zero2, uint32_t three, LPARAM initValue))                                          \
    X(33, HWND, HostGetMainWindow, (uint32_t displayHandle))                                       \
    X(54, HFONT, HostGetFont, (uint32_t fontServices, uint32_t fontHandle))                        \
    X(60, uint32_t, HostDeleteFont, (uint32_t fontServices, uint32_t fontHandle))                  \
    X(65, uint32_t, HostDrawText,                                                                  \
      (uint32_t displayHandle, HFONT font, RECT * rect, const char* text, COLORREF colour,         \
       uint32_t flags))                                                                            \
    X(98, uint32_t, HostCreateFont,                                                                \
      (uint32_t fontServices, uint32_t kind, FontRequest * request, uint32_t zero1,                \
       uint32_t zero2))                                                                            \
    X(182, uint32_t, HostFontToLogFont, (LOGFONTA * destination, const HostFont* source))          \
    X(183, uint32_t, HostLogFontToFont, (HostFont * destination, const LOGFONTA* source))

#define HOST_SERVICE_DECLARATION(ordinal, result, name, arguments)                                 \
    HOST_SERVICE result __stdcall name arguments;
HOST_SERVICES(HOST_SERVICE_DECLARATION)
#undef HOST_SERVICE_DECLARATION

namespace service {

#define HOST_SERVICE_ORDINAL(ordinal, result, name, arguments) constexpr uint16_t k##name = ordinal;
HOST_SERVICES(HOST_SERVICE_ORDINAL)
#undef HOST_SERVICE_ORDINAL

} // namespace service

// A 16-bit font handle travels in the low half of the service's result.
inline uint16_t FontHandleOf(uint32_t result) {
    return static_cast<uint16_t>(result & 0xffff);
}
