// The stand-in for the host's services library: each service does its work with Win32 and
// leaves a record of the call, with copies of what it was handed, for whoever runs the host.
#include "hosting/standin/zels32/standin_api.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "hiscore/host/records.h"
#include "hiscore/win32/owned.h"
#include "hosting/standin/zels32/call_record.h"
#include "hosting/standin/zels32/font_conversion.h"

namespace {

// A destroyed display keeps its slot with live cleared and the slot is not used again, so the
// handles of the other displays stay valid.
struct Display {
    HDC dc;
    HWND window;
    bool live;
};

// With live false the slot is free, and NewFontEntry may give it, and so its handle, to another
// font.
struct FontEntry {
    LOGFONTA font;
    char styleText[32];
    bool live;
};

// An entry's handle is its position in entries plus one, so entries must not be erased or
// reordered while the table is live.
struct FontServices {
    std::vector<FontEntry> entries;
    bool live;
};

// Everything the stand-in keeps, in one place.
struct StandinState {
    // Taken by the four functions that add, count, fetch and clear calls, and covers calls and
    // recorded.
    std::mutex lock;
    // The last kStandinKeptCalls calls, a ring once it is full: calls[i % kStandinKeptCalls] is
    // call i, counted from the last clear. A sandbox left open draws its table every 20 ms, and a
    // record without a bound would grow until the process ran out of memory.
    std::vector<StandinCall> calls;
    // Goes on counting after the ring is full, so it can exceed calls.size().
    uint32_t recorded = 0;
    std::vector<Display> displays;
    std::vector<FontServices> fontServices;
    bool failCreateFont = false;
    bool failGetFont = false;
    bool freeServices = false;
    uint32_t freeCalls = 0;
    bool dialogOverride = false;
    int32_t dialogResult = 0;
};

// The state is built on first use and shared by every caller in the process.
StandinState& State() {
    static StandinState state;
    return state;
}

// Handles are 1-based indexes, so that 0 stays the failure value.
FontServices* FindFontServices(uint32_t handle) {
    StandinState& state = State();
    // Zero is refused before the subtraction, which would otherwise wrap to a huge index. The
    // pointer returned leads into a vector, so it must be used before another table is created, as
    // growth may move the elements.
    if (handle == 0 || handle > state.fontServices.size() || !state.fontServices[handle - 1].live) {
        return nullptr;
    }
    return &state.fontServices[handle - 1];
}

FontEntry* FindFontEntry(uint32_t servicesHandle, uint32_t fontHandle) {
    FontServices* services = FindFontServices(servicesHandle);
    // Only the low 16 bits choose the entry: 0x00010003 finds the same one as 3.
    const uint32_t index = (fontHandle & 0xffff);
    if (services == nullptr || index == 0 || index > services->entries.size() ||
        !services->entries[index - 1].live) {
        return nullptr;
    }
    return &services->entries[index - 1];
}

Display* FindDisplay(uint32_t handle) {
    StandinState& state = State();
    if (handle == 0 || handle > state.displays.size() || !state.displays[handle - 1].live) {
        return nullptr;
    }
    return &state.displays[handle - 1];
}

// A released entry is taken again before the table grows, as the host does, so that handles stay
// within 16 bits however many entries come and go.
uint32_t NewFontEntry(FontServices& services, const FontRequest& request) {
    // The first released slot wins: with entries 1 and 3 live and 2 released, the new font gets
    // handle 2.
    size_t index = 0;
    while (index < services.entries.size() && services.entries[index].live) {
        ++index;
    }
    // Index 0xfffe gives the last usable handle, 0xffff. One more would give 0x10000, whose low 16
    // bits are 0, and FindFontEntry refuses that.
    if (index >= 0xffff) {
        return 0;
    }
    if (index == services.entries.size()) {
        services.entries.emplace_back();
    }
    FontEntry& entry = services.entries[index];
    // A reused slot is reset so that nothing of the font it held before remains.
    entry = FontEntry{};
    HostFontToLogFontA(entry.font, request.font);
    std::memcpy(entry.styleText, request.styleText, sizeof entry.styleText);
    entry.styleText[sizeof entry.styleText - 1] = '\0';
    entry.live = true;
    return static_cast<uint32_t>(index + 1);
}

} // namespace

STANDIN_API void __stdcall StandinRecordCall(const StandinCall* call) {
    StandinState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // While the ring fills, push_back puts call i at index i, which is also i % kStandinKeptCalls.
    // From call 4096 on, each new call overwrites the oldest, beginning at index 0.
    if (state.calls.size() < kStandinKeptCalls) {
        state.calls.push_back(*call);
    } else {
        state.calls[state.recorded % kStandinKeptCalls] = *call;
    }
    ++state.recorded;
}

STANDIN_API uint32_t __stdcall StandinCallCount() {
    StandinState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.recorded;
}

STANDIN_API BOOL __stdcall StandinGetCall(uint32_t index, StandinCall* call) {
    StandinState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Unsigned differences, so that the count may wrap past 2^32 calls (the bound divides it).
    const uint32_t back = state.recorded - index;
    // The newest call has back equal to 1. With 5000 recorded and 4096 kept, index 904 gives 4096
    // and is still there, 903 gives 4097 and is gone, and 5000 gives 0 because it has not happened
    // yet.
    if (back == 0 || back > state.calls.size()) {
        return FALSE;
    }
    *call = state.calls[index % kStandinKeptCalls];
    return TRUE;
}

STANDIN_API void __stdcall StandinClearCalls() {
    StandinState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Both must be reset together: a count left above zero would no longer match the positions
    // that push_back fills.
    state.calls.clear();
    state.recorded = 0;
}

STANDIN_API uint32_t __stdcall StandinCreateDisplay(HDC dc, HWND window) {
    StandinState& state = State();
    state.displays.push_back(Display{dc, window, true});
    return static_cast<uint32_t>(state.displays.size());
}

STANDIN_API void __stdcall StandinDestroyDisplay(uint32_t displayHandle) {
    if (Display* display = FindDisplay(displayHandle)) {
        display->live = false;
    }
}

STANDIN_API uint32_t __stdcall StandinCreateFontServices() {
    StandinState& state = State();
    state.fontServices.push_back(FontServices{{}, true});
    return static_cast<uint32_t>(state.fontServices.size());
}

STANDIN_API void __stdcall StandinDestroyFontServices(uint32_t fontServices) {
    if (FontServices* services = FindFontServices(fontServices)) {
        // The slot itself stays, so the handles of other tables keep their meaning. Later lookups
        // of this one fail, and its live count is 0.
        services->live = false;
        services->entries.clear();
    }
}

STANDIN_API uint32_t __stdcall StandinLiveFontEntries(uint32_t fontServices) {
    uint32_t live = 0;
    if (FontServices* services = FindFontServices(fontServices)) {
        for (const FontEntry& entry : services->entries) {
            live += entry.live ? 1 : 0;
        }
    }
    return live;
}

STANDIN_API BOOL __stdcall StandinFontEntry(uint32_t fontServices, uint32_t fontHandle,
                                            LOGFONTA* font) {
    FontEntry* entry = FindFontEntry(fontServices, fontHandle);
    if (entry == nullptr) {
        return FALSE;
    }
    *font = entry->font;
    return TRUE;
}

STANDIN_API void __stdcall StandinFailCreateFont(BOOL fail) {
    State().failCreateFont = fail != 0;
}

STANDIN_API void __stdcall StandinFailGetFont(BOOL fail) {
    State().failGetFont = fail != 0;
}

STANDIN_API void __stdcall StandinSetFreeServices(BOOL free) {
    State().freeServices = free != 0;
}

STANDIN_API uint32_t __stdcall StandinFreeCallCount() {
    return State().freeCalls;
}

STANDIN_API void __stdcall StandinSetDialogResult(BOOL enabled, int32_t result) {
    State().dialogOverride = enabled != 0;
    State().dialogResult = result;
}

// A dialog that runs leaves two records, "HostDialogBox.open" before it and "HostDialogBox" with
// the result after it. With the override set there is only the second, and no window appears.
HOST_SERVICE int32_t __stdcall HostDialogBox(HINSTANCE instance, uint32_t dialogId, HWND owner,
                                             DLGPROC procedure, uint32_t zero1, uint32_t zero2,
                                             uint32_t three, LPARAM initValue) {
    CallRecord record("HostDialogBox");
    record.Arg(instance).Arg(dialogId).Arg(owner).Arg(reinterpret_cast<void*>(procedure));
    record.Arg(zero1).Arg(zero2).Arg(three).Arg(static_cast<uint32_t>(initValue));
    StandinState& state = State();
    if (state.dialogOverride) {
        return static_cast<int32_t>(record.Done(static_cast<uint32_t>(state.dialogResult)));
    }
    // Recorded before the dialog runs, so that the record keeps the order of the calls that the
    // dialog itself makes; with the init value, which whoever reads it while the dialog is open
    // may follow to the record the module handed over.
    StandinCall opened{};
    std::strcpy(opened.name, "HostDialogBox.open");
    opened.argCount = 2;
    opened.args[0] = dialogId;
    opened.args[1] = static_cast<uint32_t>(initValue);
    StandinRecordCall(&opened);
    // This does not return until the dialog ends. A result of -1 is recorded as 0xffffffff and
    // still reaches the caller as -1.
    const INT_PTR result =
        DialogBoxParamA(instance, MAKEINTRESOURCEA(dialogId), owner, procedure, initValue);
    return static_cast<int32_t>(record.Done(static_cast<uint32_t>(result)));
}

// An unknown or destroyed display gives a null window, recorded as 0.
HOST_SERVICE HWND __stdcall HostGetMainWindow(uint32_t displayHandle) {
    Display* display = FindDisplay(displayHandle);
    HWND window = display != nullptr ? display->window : nullptr;
    CallRecord("HostGetMainWindow")
        .Arg(displayHandle)
        .Done(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)));
    return window;
}

// Outside free mode each successful call creates a new GDI font, which the caller must delete. The
// entry only describes the font and stays live for further calls.
HOST_SERVICE HFONT __stdcall HostGetFont(uint32_t fontServices, uint32_t fontHandle) {
    if (State().freeServices) {
        ++State().freeCalls;
        // A stock font: deleting it is allowed and does nothing, so it serves every frame.
        const bool given =
            FindFontEntry(fontServices, fontHandle) != nullptr && !State().failGetFont;
        return given ? static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)) : nullptr;
    }
    CallRecord record("HostGetFont");
    record.Arg(fontServices).Arg(fontHandle);
    FontEntry* entry = FindFontEntry(fontServices, fontHandle);
    HFONT font = nullptr;
    if (entry != nullptr && !State().failGetFont) {
        font = CreateFontIndirectA(&entry->font);
    }
    record.Done(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(font)));
    return font;
}

// Releases the entry in both modes, before the branch on free services. A second delete of the
// same handle gives 0, unless a new font has taken the slot meanwhile. Fonts that HostGetFont
// already built from the entry are not touched.
HOST_SERVICE uint32_t __stdcall HostDeleteFont(uint32_t fontServices, uint32_t fontHandle) {
    FontEntry* entry = FindFontEntry(fontServices, fontHandle);
    if (entry != nullptr) {
        entry->live = false;
    }
    if (State().freeServices) {
        ++State().freeCalls;
        return entry != nullptr;
    }
    return CallRecord("HostDeleteFont").Arg(fontServices).Arg(fontHandle).Done(entry != nullptr);
}

HOST_SERVICE uint32_t __stdcall HostDrawText(uint32_t displayHandle, HFONT font, RECT* rect,
                                             const char* text, COLORREF colour, uint32_t flags) {
    if (State().freeServices) {
        ++State().freeCalls;
        // What DrawTextA gives for one line that fits: the height of the cell.
        return rect != nullptr && text != nullptr ? static_cast<uint32_t>(rect->bottom - rect->top)
                                                  : 0;
    }
    CallRecord record("HostDrawText");
    record.Arg(displayHandle).Arg(font).Arg(rect).Arg(text).Arg(colour).Arg(flags);
    // The text and rectangle are copied before any check, so a call that draws nothing, for want
    // of a display for instance, is still recorded in full with result 0.
    record.Text(text).Rect(rect);
    Display* display = FindDisplay(displayHandle);
    int drawn = 0;
    if (display != nullptr && display->dc != nullptr && rect != nullptr && text != nullptr) {
        HDC dc = display->dc;
        const SelectObjectRestorer selected(dc, font);
        const COLORREF previousColour = SetTextColor(dc, colour);
        const int previousMode = SetBkMode(dc, TRANSPARENT);
        // Colour and background mode belong to a device context that outlives this call, so they
        // are put back at the end of the block. The lambda captures by reference, so the previous
        // values must be declared before it.
        const ScopeExit restore([&] {
            SetBkMode(dc, previousMode);
            SetTextColor(dc, previousColour);
        });
        // DrawTextA may change its rectangle, as it does with DT_CALCRECT, so it works on a copy.
        // The caller's rectangle stays as it was, and only the height comes back, as the result.
        RECT cell = *rect;
        drawn = DrawTextA(dc, text, -1, &cell, flags);
    }
    return record.Done(static_cast<uint32_t>(drawn));
}

HOST_SERVICE uint32_t __stdcall HostCreateFont(uint32_t fontServices, uint32_t kind,
                                               FontRequest* request, uint32_t zero1,
                                               uint32_t zero2) {
    FontServices* services = FindFontServices(fontServices);
    const bool made = services != nullptr && request != nullptr && !State().failCreateFont;
    // The entry is made before the branch on free services, so a handle works the same in either
    // mode. An unknown table, a null request or the failure switch gives 0 and leaves the table
    // alone.
    const uint32_t handle = made ? NewFontEntry(*services, *request) : 0;
    if (State().freeServices) {
        ++State().freeCalls;
        return handle;
    }
    CallRecord record("HostCreateFont");
    record.Arg(fontServices).Arg(kind).Arg(request).Arg(zero1).Arg(zero2);
    // A null request leaves the blob empty, and a record larger than kStandinBlobBytes is cut to
    // that size.
    record.Blob(request, sizeof(FontRequest));
    return record.Done(handle);
}

HOST_SERVICE uint32_t __stdcall HostFontToLogFont(LOGFONTA* destination, const HostFont* source) {
    CallRecord record("HostFontToLogFont");
    // The record takes the source's bytes, not the converted font. The result is 0 whether or not
    // a conversion took place, so it tells the caller nothing about success.
    record.Arg(destination).Arg(source).Blob(source, sizeof(HostFont));
    if (destination != nullptr && source != nullptr) {
        HostFontToLogFontA(*destination, *source);
    }
    return record.Done(0);
}

// The reverse conversion, with the same handling of null: the call is recorded, nothing is written
// and the result is 0. The blob here holds a LOGFONTA, so whoever reads it must go by the call's
// name to know the layout.
HOST_SERVICE uint32_t __stdcall HostLogFontToFont(HostFont* destination, const LOGFONTA* source) {
    CallRecord record("HostLogFontToFont");
    record.Arg(destination).Arg(source).Blob(source, sizeof(LOGFONTA));
    if (destination != nullptr && source != nullptr) {
        LogFontAToHostFont(*destination, *source);
    }
    return record.Done(0);
}
