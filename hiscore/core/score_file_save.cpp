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

// Writes refused by a brief hold are taken within the operation's own tries; one refused through
// them ends the save.
bool MakeWrites(ScoreFileOps& ops, const char* section, const PlannedWrites& writes) {
    for (int i = 0; i < writes.count; ++i) {
        if (!ops.WriteNew(section, writes.keys[i], writes.values[i])) {
            return false;
        }
    }
    return true;
}

SaveOutcome WriteCheckAndSwap(ScoreFileOps& ops, const char* section, const PlannedWrites& writes,
                              const FileLook& copied) {
    ProfileShape before{};
    if (!ops.ShapeOfNew(section, writes, before)) {
        return SaveOutcome::Refused;
    }
    const bool written = MakeWrites(ops, section, writes);
    // Even after a refused write: the profile functions must keep nothing of this save that
    // they could write out later, outside the turn.
    ops.FlushNew();
    if (!written) {
        return SaveOutcome::Refused;
    }
    ProfileShape after{};
    if (!ops.ShapeOfNew(section, writes, after) || !ShapeKept(before, after)) {
        return SaveOutcome::Cut;
    }
    FileLook now{};
    if (!ops.Look(now)) {
        return SaveOutcome::Unreadable;
    }
    if (!(now == copied)) {
        return SaveOutcome::Changed;
    }
    return ops.SwapIn() ? SaveOutcome::Saved : SaveOutcome::Refused;
}

SaveOutcome SaveOnce(ScoreFileOps& ops, const char* section, const PlannedWrites& writes) {
    FileLook source{};
    if (!ops.Look(source)) {
        return SaveOutcome::Unreadable;
    }
    if (!ops.RoomFor(source.size + kSaveRoomBytes)) {
        return SaveOutcome::NoRoom;
    }
    FileLook copied{};
    SaveOutcome outcome = SaveOutcome::Refused;
    if (ops.MakeNew(copied)) {
        outcome = WriteCheckAndSwap(ops, section, writes, copied);
    }
    if (outcome != SaveOutcome::Saved) {
        ops.RemoveNew();
    }
    return outcome;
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

SaveOutcome SaveThroughNewFile(ScoreFileOps& ops, const char* section,
                               const PlannedWrites& writes) {
    ops.RemoveLeftovers();
    for (int attempt = 1;; ++attempt) {
        const SaveOutcome outcome = SaveOnce(ops, section, writes);
        if (outcome != SaveOutcome::Changed || attempt == kSaveAttempts) {
            return outcome;
        }
    }
}
