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

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Past the line break at `at`, or the file's end there; null where the line goes on.
const char* PastLineEnd(const char* at, const char* end) {
    if (at < end && *at == '\r') {
        ++at;
    }
    if (at == end) {
        return at;
    }
    return *at == '\n' ? at + 1 : nullptr;
}

// Past the line break that ends a line at `at`, where the line is that text and no more; null
// otherwise.
const char* PastLine(const char* at, const char* end, const char* text, size_t length) {
    if (static_cast<size_t>(end - at) < length || std::memcmp(at, text, length) != 0) {
        return nullptr;
    }
    return PastLineEnd(at + length, end);
}

// Past the first line of the bytes that is the section's header, "[name]" at the line's start
// with nothing after it, the name's letters in either case; null where there is none.
const char* PastHeader(const char* bytes, size_t size, const char* section) {
    const size_t length = std::strlen(section);
    const char* end = bytes + size;
    for (const char* line = bytes; line < end;) {
        const char* at = line;
        if (*at == '[' && static_cast<size_t>(end - at) > length + 1) {
            size_t i = 0;
            while (i < length && Folded(at[1 + i]) == Folded(section[i])) {
                ++i;
            }
            const char* past =
                i == length && at[1 + i] == ']' ? PastLineEnd(at + 2 + i, end) : nullptr;
            if (past != nullptr) {
                return past;
            }
        }
        while (line < end && *line++ != '\n') {
        }
    }
    return nullptr;
}

bool HasKey(const char* line, size_t length, const char* key) {
    const size_t keyLength = std::strlen(key);
    return length > keyLength && std::memcmp(line, key, keyLength) == 0 && line[keyLength] == '=';
}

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
    int listed = 0;
    for (const char* name = names; *name != '\0'; name += std::strlen(name) + 1) {
        listed += sameName(name, section) ? 1 : 0;
    }
    // A new section is added at the file's end either way.
    if (listed != 1) {
        return listed == 0;
    }
    const char* end = bytes + size;
    const char* at = PastHeader(bytes, size, section);
    int key = 0;
    for (const char* line = ownLines; *line != '\0' && at != nullptr; ++key) {
        const size_t length = std::strlen(line);
        if (key == writes.count || !HasKey(line, length, writes.keys[key])) {
            return false;
        }
        at = PastLine(at, end, line, length);
        line += length + 1;
    }
    // Blank lines may end the section; anything else after its listed lines but a header is a
    // line that the list does not show.
    while (at != nullptr && at < end && (*at == '\r' || *at == '\n')) {
        ++at;
    }
    return at != nullptr && (at == end || *at == '[');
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
        if (line[i] == '\0' || Folded(line[i]) != Folded(key[i])) {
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
