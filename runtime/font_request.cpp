/*
 * Fills a font request from a font description and a style text, which is cut to fit.
 */
#include "runtime/font_request.h"

#include <cstring>

void CopyBoundedText(char* destination, size_t capacity, const char* source) {
    size_t length = 0;
    // Stops one short of capacity, which must be at least 1: 4 keeps "abc" of "abcdef".
    while (length + 1 < capacity && source[length] != '\0') {
        destination[length] = source[length];
        ++length;
    }
    destination[length] = '\0';
}

void FillFontRequest(FontRequest& request, const HostFont& font, const char* styleText) {
    request.one = 1;
    request.two = 2;
    request.last = 255;
    std::memcpy(&request.font, &font, sizeof request.font);
    CopyBoundedText(request.styleText, sizeof request.styleText, styleText);
}
