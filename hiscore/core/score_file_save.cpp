#include "hiscore/core/score_file_save.h"

#include <cstdint>
#include <cstring>

namespace {

bool LineHolds(const char* lines, const char* key, const char* value) {
    for (const char* line = lines; *line != '\0'; line += std::strlen(line) + 1) {
        if (LineHasKey(line, key)) {
            return std::strcmp(line + std::strlen(key) + 1, value) == 0;
        }
    }
    return false;
}

bool Written(const char* line, const PlannedWrites& writes) {
    for (int i = 0; i < writes.count; ++i) {
        if (LineHasKey(line, writes.keys[i])) {
            return true;
        }
    }
    return false;
}

constexpr uint64_t kDigestPrime = 1099511628211ull;

// The lines of a list, each with its zero, less those of a key that the writes write.
uint64_t DigestOfLines(const char* lines, const PlannedWrites* leaveOut) {
    uint64_t digest = kDigestStart;
    for (const char* line = lines; *line != '\0'; line += std::strlen(line) + 1) {
        if (leaveOut == nullptr || !Written(line, *leaveOut)) {
            AddToDigest(digest, line, std::strlen(line) + 1);
        }
    }
    return digest;
}

// What a scan of the file's bytes takes a section name to be, beside the save's own section's.
enum class NameIs { Another, Own, InDoubt };

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A name the scan reads as the profile functions do: printable ASCII, with no bracket and no
// space at either end.
bool PlainName(const char* name) {
    const size_t length = std::strlen(name);
    if (length == 0 || name[0] == ' ' || name[length - 1] == ' ') {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (name[i] < 0x20 || name[i] > 0x7e || name[i] == '[' || name[i] == ']') {
            return false;
        }
    }
    return true;
}

// A byte outside ASCII may be folded to a letter by a reader's own case rules: where one stands
// in a name of the section's length, the name is in doubt.
NameIs NameAgainst(const char* name, size_t length, const char* section) {
    if (length != std::strlen(section)) {
        return NameIs::Another;
    }
    NameIs is = NameIs::Own;
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(name[i]) >= 0x80) {
            is = NameIs::InDoubt;
        } else if (Folded(name[i]) != Folded(section[i])) {
            return NameIs::Another;
        }
    }
    return is;
}

// Bytes that a profile reader skips before a line's text. One it skips beyond these only makes
// the scan see text that the lists do not have, which keeps the writes one by one.
bool Leading(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0x1a ||
           static_cast<unsigned char>(c) == 0xa0;
}

bool Blank(const char* line, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (line[i] != ' ' && line[i] != '\t') {
            return false;
        }
    }
    return true;
}

bool HasEncodingMark(const char* bytes, size_t size) {
    const auto at = [&](size_t i) { return i < size ? static_cast<unsigned char>(bytes[i]) : 0; };
    return (at(0) == 0xef && at(1) == 0xbb && at(2) == 0xbf) || (at(0) == 0xff && at(1) == 0xfe) ||
           (at(0) == 0xfe && at(1) == 0xff);
}

// The end of the line that starts at `at`, before its line break; SIZE_MAX for a byte no plain
// text has: a zero, or a carriage return alone.
size_t LineEnd(const char* bytes, size_t size, size_t at) {
    for (; at < size && bytes[at] != '\n'; ++at) {
        if (bytes[at] == '\0' || (bytes[at] == '\r' && (at + 1 == size || bytes[at + 1] != '\n'))) {
            return SIZE_MAX;
        }
    }
    return at > 0 && bytes[at - 1] == '\r' ? at - 1 : at;
}

// The scan of a file's bytes, line by line, against the section's list and the writes.
struct SectionScan {
    const char* section;
    const PlannedWrites& writes;
    const char* listed; // the section's next listed line
    int key = 0;        // the write whose key the section's next line has
    int found = 0;      // the sections of the name
    bool inOwn = false;
    bool blankSince = false;

    // False where the file is not one that a write of the section at once may be made on.
    bool Line(const char* line, size_t length) {
        size_t start = 0;
        while (start < length && Leading(line[start])) {
            ++start;
        }
        if (start < length && line[start] == '[') {
            return Header(line + start + 1, length - start - 1);
        }
        if (!inOwn) {
            return true;
        }
        if (Blank(line, length)) {
            blankSince = true;
            return true;
        }
        // Every line as listed, each the next write's key, with no blank line between.
        if (blankSince || key == writes.count || std::strlen(listed) != length ||
            std::memcmp(line, listed, length) != 0) {
            return false;
        }
        const size_t keyLength = std::strlen(writes.keys[key]);
        if (length <= keyLength || std::memcmp(line, writes.keys[key], keyLength) != 0 ||
            line[keyLength] != '=') {
            return false;
        }
        listed += length + 1;
        ++key;
        return true;
    }

    // What follows the bracket, to the line's end. Without a closing bracket the line is not a
    // header but a line of the section before it.
    bool Header(const char* text, size_t length) {
        size_t close = length;
        while (close > 0 && text[close - 1] != ']') {
            --close;
        }
        if (close == 0) {
            return !inOwn;
        }
        const NameIs is = NameAgainst(text, close - 1, section);
        inOwn = is == NameIs::Own;
        blankSince = false;
        found += inOwn ? 1 : 0;
        return is != NameIs::InDoubt && found <= 1;
    }
};

} // namespace

void LinesOf(const PlannedWrites& writes, SectionLines& lines) {
    char* at = lines.text;
    for (int i = 0; i < writes.count; ++i) {
        const size_t key = std::strlen(writes.keys[i]);
        const size_t value = std::strlen(writes.values[i]);
        std::memcpy(at, writes.keys[i], key);
        at[key] = '=';
        std::memcpy(at + key + 1, writes.values[i], value + 1);
        at += key + value + 2;
    }
    *at = '\0';
}

bool WritableAtOnce(const char* bytes, size_t size, const char* names, const char* ownLines,
                    const char* section, const PlannedWrites& writes, SameSectionName sameName) {
    if (writes.count == 0 || !PlainName(section) || HasEncodingMark(bytes, size)) {
        return false;
    }
    int listed = 0;
    for (const char* name = names; *name != '\0'; name += std::strlen(name) + 1) {
        listed += sameName(name, section) ? 1 : 0;
    }
    SectionScan scan{section, writes, ownLines};
    for (size_t at = 0; at < size;) {
        const size_t end = LineEnd(bytes, size, at);
        if (end == SIZE_MAX || !scan.Line(bytes + at, end - at)) {
            return false;
        }
        at = end + (end < size && bytes[end] == '\r' ? 2 : 1);
    }
    return scan.found == listed && *scan.listed == '\0';
}

void AddToDigest(uint64_t& digest, const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        digest = (digest ^ static_cast<unsigned char>(bytes[i])) * kDigestPrime;
    }
}

const char* LastSectionName(const char* names) {
    const char* last = nullptr;
    for (const char* name = names; *name != '\0'; name += std::strlen(name) + 1) {
        last = name;
    }
    return last;
}

ProfileShape ShapeOf(const char* names, const char* lastLines, const char* ownLines,
                     const char* section, const PlannedWrites& writes, SameSectionName sameName) {
    ProfileShape shape{};
    const char* lastName = nullptr;
    for (const char* name = names; *name != '\0'; name += std::strlen(name) + 1) {
        ++shape.sections;
        lastName = name;
        shape.hasSection = shape.hasSection || sameName(name, section);
    }
    if (lastName != nullptr && lastLines != nullptr) {
        shape.lastIsSection = sameName(lastName, section);
        shape.lastDigest = DigestOfLines(lastLines, nullptr);
        AddToDigest(shape.lastDigest, lastName, std::strlen(lastName));
    }
    shape.otherDigest = DigestOfLines(ownLines, &writes);
    shape.writesHeld = SectionHolds(ownLines, writes);
    return shape;
}

bool LineHasKey(const char* line, const char* key) {
    size_t i = 0;
    for (; key[i] != '\0'; ++i) {
        if (line[i] == '\0' || (line[i] | 0x20) != (key[i] | 0x20)) {
            return false;
        }
    }
    return line[i] == '=';
}

bool SectionHolds(const char* lines, const PlannedWrites& writes) {
    for (int i = 0; i < writes.count; ++i) {
        if (!LineHolds(lines, writes.keys[i], writes.values[i])) {
            return false;
        }
    }
    return true;
}

bool ShapeKept(const ProfileShape& before, const ProfileShape& after) {
    const uint32_t sections = before.sections + (before.hasSection ? 0 : 1);
    if (after.sections != sections || !after.hasSection || !after.writesHeld ||
        after.otherDigest != before.otherDigest) {
        return false;
    }
    // A section added by the writes comes at the end; one that was there keeps its place.
    if (after.lastIsSection != (before.lastIsSection || !before.hasSection)) {
        return false;
    }
    return after.lastIsSection || after.lastDigest == before.lastDigest;
}
