// What a picture shows at a place: a text drawn in a font, or anything at all.
#pragma once

#include <string>

#include <windows.h>

#include "hosting/automation/picture.h"

// Whether the text, drawn in the font (one line), appears in the picture within the rectangle:
// at some place there the pixels of its glyphs are all of one colour and the pixels around them
// within its bounds all of others, whatever the colours (a selected text, say). False for an
// empty text.
bool ShowsText(const Pixels& picture, const RECT& within, const std::string& text, HFONT font);

// Whether the rectangle holds more than one colour: something is drawn in it.
bool ShowsAnything(const Pixels& picture, const RECT& within);
