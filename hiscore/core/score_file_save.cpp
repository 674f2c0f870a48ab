#include "hiscore/core/score_file_save.h"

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

} // namespace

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
