// What the stand-in services library offers beyond the host's services: the record of every
// call made to the host, the stand-in's displays and font tables, and switches that make a
// service fail as a real host's can. Tests and the sandbox host use it; the module never does.
#pragma once

#include <cstdint>

#include <windows.h>

#include "hiscore/host/services.h"

#ifdef ZELS32_BUILD
#define STANDIN_API extern "C" __declspec(dllexport)
#else
#define STANDIN_API extern "C" __declspec(dllimport)
#endif

constexpr int kStandinMaxArgs = 8;
constexpr int kStandinMaxTexts = 3;
constexpr int kStandinTextBytes = 272;
constexpr int kStandinBlobBytes = 128;

// One call to a service or a host routine, with copies of what its pointers pointed at.
struct StandinCall {
    char name[32];
    uint32_t argCount;
    uint32_t args[kStandinMaxArgs];
    uint32_t textCount;
    char texts[kStandinMaxTexts][kStandinTextBytes]; // cut to fit; see textLengths
    uint32_t textLengths[kStandinMaxTexts];          // full lengths; 0xffffffff for a null text
    uint32_t hasRect;
    RECT rect;
    uint32_t blobSize;
    uint8_t blob[kStandinBlobBytes]; // a record passed by address (FontRequest, HostFont, ...)
    uint32_t result;
};

// The record keeps the last kStandinKeptCalls calls (a power of two), so that a host that runs
// for hours keeps flat memory. StandinCallCount gives the calls recorded since the last clear;
// StandinGetCall gives call `index` of them (0 the oldest), or FALSE for one no longer kept.
constexpr uint32_t kStandinKeptCalls = 4096;
static_assert((kStandinKeptCalls & (kStandinKeptCalls - 1)) == 0);

STANDIN_API void __stdcall StandinRecordCall(const StandinCall* call);
STANDIN_API uint32_t __stdcall StandinCallCount();
STANDIN_API BOOL __stdcall StandinGetCall(uint32_t index, StandinCall* call);
STANDIN_API void __stdcall StandinClearCalls();

// A display stands for a device context to draw into and the window that owns the game.
STANDIN_API uint32_t __stdcall StandinCreateDisplay(HDC dc, HWND window);
STANDIN_API void __stdcall StandinDestroyDisplay(uint32_t displayHandle);

// A font table holds the font entries that HostCreateFont makes.
STANDIN_API uint32_t __stdcall StandinCreateFontServices();
STANDIN_API void __stdcall StandinDestroyFontServices(uint32_t fontServices);
STANDIN_API uint32_t __stdcall StandinLiveFontEntries(uint32_t fontServices);
// The font that an entry stands for, as HostGetFont would build it.
STANDIN_API BOOL __stdcall StandinFontEntry(uint32_t fontServices, uint32_t fontHandle,
                                            LOGFONTA* font);

// Failure switches: while set, the service gives 0 without doing its work.
STANDIN_API void __stdcall StandinFailCreateFont(BOOL fail);
STANDIN_API void __stdcall StandinFailGetFont(BOOL fail);

// Benchmarking only. While set, the font and drawing services return at once, record nothing and
// draw nothing: HostCreateFont and HostDeleteFont keep their entries as ever, HostGetFont gives
// the stock GUI font for a live entry (deleting it does nothing), HostDrawText gives the cell's
// height as DrawTextA would for one line.
STANDIN_API void __stdcall StandinSetFreeServices(BOOL free);
// The calls served that way since the library was loaded.
STANDIN_API uint32_t __stdcall StandinFreeCallCount();

// While set, HostDialogBox records its call and gives this result without opening a dialog.
STANDIN_API void __stdcall StandinSetDialogResult(BOOL enabled, int32_t result);
