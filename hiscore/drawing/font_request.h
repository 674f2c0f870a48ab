#pragma once

#include "hiscore/host/records.h"

// Lays out a zero-filled request as the host's font services read it. At most 31 characters of
// the style text fit; the record's last eight bytes keep their fixed values whatever the text.
void FillFontRequest(FontRequest& request, const HostFont& font, const char* styleText);

// Asks the host for a font entry of the font and style text, through a request taken from the
// local heap for the call; 0 when either the memory or the entry cannot be had.
uint16_t CreateHostFontEntry(uint32_t fontServices, const HostFont& font, const char* styleText);
