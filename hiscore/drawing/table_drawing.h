// The table drawn as lines of text through the host's HostDrawText: in the running game from the
// shared table, in the editor's preview from the object's default entries. Both go through one
// layout.
#pragma once

#include <cstdint>

#include <windows.h>

#include "hiscore/core/table_layout.h"

// Where the table goes and how it looks; the texts come separately.
struct TableLayout {
    uint32_t displayHandle;
    HFONT font;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    int count;
    uint16_t options;
    COLORREF colour;
};

// The first column, then the second, each from the top row down, every cell in one call.
void DrawTable(const TableLayout& layout, const CellTexts& texts);
