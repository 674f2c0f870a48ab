// The host's services library, imported by ordinal (see zels32.def beside this file).
#pragma once

#include <cstdint>

#include "host/records.h"

extern "C" {
__declspec(dllimport) int32_t
    __stdcall HostDialogBox(HINSTANCE instance, uint32_t dialogId, HWND owner, DLGPROC procedure,
                            uint32_t zero1, uint32_t zero2, uint32_t three, LPARAM initValue);
__declspec(dllimport) HWND __stdcall HostGetMainWindow(uint32_t displayHandle);
__declspec(dllimport) HFONT __stdcall HostGetFont(uint32_t fontServices, uint32_t fontHandle);
__declspec(dllimport) uint32_t __stdcall HostDeleteFont(uint32_t fontServices, uint32_t fontHandle);
__declspec(dllimport) uint32_t
    __stdcall HostDrawText(uint32_t displayHandle, HFONT font, RECT* rect, const char* text,
                           COLORREF colour, uint32_t flags);
__declspec(dllimport) uint32_t
    __stdcall HostCreateFont(uint32_t fontServices, uint32_t kind, FontRequest* request,
                             uint32_t zero1, uint32_t zero2);
__declspec(dllimport) uint32_t
    __stdcall HostFontToLogFont(LOGFONTA* destination, const HostFont* source);
__declspec(dllimport) uint32_t
    __stdcall HostLogFontToFont(HostFont* destination, const LOGFONTA* source);
}

// Fixed arguments that the host expects.
constexpr uint32_t kCreateFontKind = 0x101;
constexpr uint32_t kDialogBoxMode = 3;

// A 16-bit font handle travels in the low half of the service's result.
inline uint16_t FontHandleOf(uint32_t result) {
    return static_cast<uint16_t>(result & 0xffff);
}
