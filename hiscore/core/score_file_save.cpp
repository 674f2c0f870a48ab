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

} // namespace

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
