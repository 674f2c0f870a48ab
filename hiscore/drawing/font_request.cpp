/*
 * Builds the host's font request in a local-heap buffer: three fixed words, the font and the
 * bounded style text go in, and the entry's handle is taken from the host's answer.
 */
#include "hiscore/drawing/font_request.h"

#include <cstring>

#include "hiscore/host/numbers.h"
#include "hiscore/host/services.h"
#include "hiscore/win32/owned.h"
#include "hiscore/core/bounded_text.h"

void FillFontRequest(FontRequest& request, const HostFont& font, const char* styleText) {
    request.one = kFontRequestWord10;
    request.two = kFontRequestWord98;
    request.last = kFontRequestWord102;
    std::memcpy(&request.font, &font, sizeof request.font);
    CopyBoundedText(request.styleText, sizeof request.styleText, styleText);
}

uint16_t CreateHostFontEntry(uint32_t fontServices, const HostFont& font, const char* styleText) {
    LocalBuffer buffer(sizeof(FontRequest));
    // Without memory the answer is 0, the handle that HostFontEntryTraits counts as no entry.
    if (!buffer) {
        return 0;
    }
    FontRequest* request = buffer.As<FontRequest>();
    FillFontRequest(*request, font, styleText);
    return FontHandleOf(HostCreateFont(fontServices, kCreateFontKind, request, 0, 0));
}
