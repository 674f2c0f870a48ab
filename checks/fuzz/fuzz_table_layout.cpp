// The drawn table's cells for any place, size, count, options and name length: every cell lies in
// the object's rectangle, the rows follow one another from its top, no edge overflows, a cut
// name is at most nameLength (and 40) characters of the name, never read past its entry, and the
// cells' texts of a table are its names so cut and its scores in decimal, written plainly here.
#include <string>

#include "checks/fuzz/fuzz_guarded.h"
#include "hiscore/core/table_layout.h"

namespace {

// Whether a value lies between two edges, whichever of them comes first.
bool Between(int64_t value, int64_t a, int64_t b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

void CheckColumns(uint16_t options, int32_t left, int32_t width) {
    const ColumnLayout layout = LayOutColumns(options, left, width);
    const bool namesOnly = (options & NamesOnly) != 0;
    FUZZ_CHECK(layout.columns == (namesOnly ? 1 : 2));
    int names = 0;
    for (int i = 0; i < layout.columns; ++i) {
        const ColumnPlace& place = layout.place[i];
        FUZZ_CHECK(Between(place.left, left, int64_t{left} + width));
        FUZZ_CHECK(Between(place.right, left, int64_t{left} + width));
        FUZZ_CHECK(width < 0 || place.left <= place.right);
        FUZZ_CHECK(place.flags == (i == 0 ? kLeftAligned : kRightAligned));
        names += place.content == Column::Names ? 1 : 0;
    }
    FUZZ_CHECK(names == 1);
    FUZZ_CHECK(layout.place[0].left == left);
    if (layout.columns == 2) {
        FUZZ_CHECK(layout.place[0].right == layout.place[1].left);
        FUZZ_CHECK(layout.place[0].content != layout.place[1].content);
        // Only the last width mod 4 pixels stay empty.
        const int64_t unused = int64_t{left} + width - layout.place[1].right;
        FUZZ_CHECK(width < 0 || (unused >= 0 && unused <= 3));
    } else {
        FUZZ_CHECK(layout.place[0].right == int64_t{left} + width);
    }
}

void CheckRows(int32_t top, int32_t height, int count) {
    // Any count but 0 divides without fault; the drawing has rows only for a count of 1..20.
    const int32_t rowHeight = count != 0 ? RowHeight(height, count) : 0;
    const RowLayout rows = LayOutRows(top, height, count);
    if (count < 1 || count > kTableSize) {
        FUZZ_CHECK(rows.rows == 0);
        return;
    }
    FUZZ_CHECK(rows.rows == count);
    FUZZ_CHECK(rowHeight == static_cast<int16_t>(height) / count);
    FUZZ_CHECK(Between(int64_t{rowHeight} * count, 0, height));
    for (int row = 0; row <= count; ++row) {
        const int32_t rowTop = rows.edge[row];
        FUZZ_CHECK(rowTop == int64_t{top} + int64_t{row} * rowHeight);
        FUZZ_CHECK(Between(rowTop, top, int64_t{top} + height));
        if (row > 0) {
            FUZZ_CHECK(height < 0 ? rowTop <= rows.edge[row - 1] : rowTop >= rows.edge[row - 1]);
        }
    }
}

void CheckCutName(const std::vector<uint8_t>& bytes, int nameLength) {
    // The entry alone in an allocation of its 40 characters, without its zero: the sanitizer sees
    // any read of its last byte or past it.
    std::vector<char> name(bytes.begin(), bytes.end());
    name.resize(kMaxNameChars, 'n');
    name.shrink_to_fit();
    char text[kNameBytes + kGuardBytes];
    std::memset(text, kGuardByte, sizeof text);
    CutName(*reinterpret_cast<const char(*)[kNameBytes]>(name.data()), nameLength, text);
    const int limit = std::max(0, std::min(nameLength, kMaxNameChars));
    const void* end = std::memchr(text, 0, kNameBytes);
    FUZZ_CHECK(end != nullptr);
    const int length = static_cast<int>(static_cast<const char*>(end) - text);
    FUZZ_CHECK(length <= limit);
    FUZZ_CHECK(std::memcmp(text, name.data(), static_cast<size_t>(length)) == 0);
    FUZZ_CHECK(length == limit || name[static_cast<size_t>(length)] == '\0');
    for (size_t i = static_cast<size_t>(length) + 1; i < sizeof text; ++i) {
        FUZZ_CHECK(static_cast<uint8_t>(text[i]) == kGuardByte);
    }
}

// The first `count` entries' texts, each as the rule says it on its own: the name up to its zero
// and at most nameLength (and 40) characters, the score as printf writes an unsigned number. The
// texts of the entries past the count are not written at all.
void CheckCellTexts(const std::vector<uint8_t>& bytes, uint32_t score, int count, int nameLength) {
    static char names[kTableSize][kNameBytes];
    static uint32_t scores[kTableSize];
    for (int slot = 0; slot < kTableSize; ++slot) {
        std::memset(names[slot], 0, kNameBytes);
        // Each entry its own part of the bytes, so that the entries differ.
        for (size_t i = 0; i < bytes.size() && i < static_cast<size_t>(kMaxNameChars); ++i) {
            names[slot][i] =
                static_cast<char>(bytes[(i + static_cast<size_t>(slot)) % bytes.size()]);
        }
        scores[slot] = score * static_cast<uint32_t>(slot + 1) + static_cast<uint32_t>(slot);
    }
    const int rows = std::max(0, std::min(count, kTableSize));
    CellTexts texts;
    std::memset(&texts, kGuardByte, sizeof texts);
    WriteCellTexts(texts, names, scores, rows, nameLength);
    const size_t limit = static_cast<size_t>(std::max(0, std::min(nameLength, kMaxNameChars)));
    for (int slot = 0; slot < kTableSize; ++slot) {
        if (slot >= rows) {
            for (char c : texts.names[slot]) {
                FUZZ_CHECK(static_cast<uint8_t>(c) == kGuardByte);
            }
            for (char c : texts.scores[slot]) {
                FUZZ_CHECK(static_cast<uint8_t>(c) == kGuardByte);
            }
            continue;
        }
        const std::string name(names[slot], std::min(std::strlen(names[slot]), limit));
        FUZZ_CHECK(std::string(texts.names[slot]) == name);
        char decimal[16];
        std::snprintf(decimal, sizeof decimal, "%u", scores[slot]);
        FUZZ_CHECK(std::string(texts.scores[slot]) == decimal);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::vector<uint8_t> name = input.ConsumeBytes<uint8_t>(kMaxNameChars);
    // As the drawing has them: a 16-bit place less a 16-bit origin, and the 16-bit fields.
    const int32_t left =
        int32_t{input.ConsumeIntegral<int16_t>()} - input.ConsumeIntegral<int16_t>();
    const int32_t top =
        int32_t{input.ConsumeIntegral<int16_t>()} - input.ConsumeIntegral<int16_t>();
    const int32_t width = input.ConsumeIntegral<int16_t>();
    const int32_t height = input.ConsumeIntegral<int16_t>();
    const int count = input.ConsumeIntegral<int16_t>();
    const int nameLength = input.ConsumeIntegral<int16_t>();
    const uint16_t options = input.ConsumeIntegral<uint16_t>();

    CheckColumns(options, left, width);
    CheckRows(top, height, count);
    CheckCutName(name, nameLength);
    CheckCellTexts(name, input.ConsumeIntegral<uint32_t>(), count, nameLength);
    return 0;
}
