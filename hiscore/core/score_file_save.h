// How a save replaces the score file whole: its writes are made on a new file beside it, made from
// its bytes, which is checked and then swapped in at once, so that the score file is only ever the
// old one or the new one, whatever becomes of the game. Every file operation goes through the
// operations it is given (ScoreFileOps), so that each can be refused or stopped on its own; nothing
// here knows Win32.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "hiscore/core/bounded_text.h"
#include "hiscore/core/score_store.h"

// The writes of one save, as SaveEntries makes them, kept to be made on the new file. Defined
// here in full, so that every build that makes one, with run-time types or without, has its own.
struct PlannedWrites final : TableStore {
    int count = 0;
    char keys[2 * kTableSize][kKeyBytes];
    char values[2 * kTableSize][kNameBytes];

    void Read(const char*, const char*, char* buffer, uint32_t size) override {
        if (size > 0) {
            buffer[0] = '\0';
        }
    }
    void Write(const char* key, const char* value) override {
        if (count < 2 * kTableSize) {
            CopyBoundedText(keys[count], kKeyBytes, key);
            CopyBoundedText(values[count], kNameBytes, value == nullptr ? "" : value);
            ++count;
        }
    }
};

// Whether a line of a section, as the profile functions give it ("key=value"), is of the key,
// matched as they match it, without regard to case.
bool LineHasKey(const char* line, const char* key);

// Whether a section's lines, as the profile functions give them ("key=value", each ended by a
// zero, the list by a second one), hold every planned write: each key's first line has the very
// value.
bool SectionHolds(const char* lines, const PlannedWrites& writes);

// The score file's bytes as one look at them found them.
struct FileLook {
    bool present;
    uint64_t size;
    uint64_t digest;
    bool operator==(const FileLook&) const = default;
};

// What the profile functions read of the new file: enough to see that no write cut it short. A
// profile write rewrites the whole file from its start, so a disk that fills cuts off its end: the
// sections after the cut, the last one among them, are gone or shortened.
struct ProfileShape {
    uint32_t sections;
    bool hasSection;      // the save's own section is among them
    bool lastIsSection;   // the save's own section is the last one
    uint64_t lastDigest;  // the last section's name and lines
    uint64_t otherDigest; // the lines of the save's own section that the save does not write
    bool writesHeld;      // every planned write is in the save's own section
    bool atOnce;          // where asked: one write of the whole section would make what the
                          // writes make
};

// FNV-1a, 64 bits: two looks at a file, or at a list, compare their digests, not their bytes.
constexpr uint64_t kDigestStart = 14695981039346656037ull;
void AddToDigest(uint64_t& digest, const char* bytes, size_t size);

// How two section names compare as the profile functions compare them.
using SameSectionName = bool (*)(const char* name, const char* other);

// The last of a list of section names (each ended by a zero, the list by a second one); null for
// an empty list.
const char* LastSectionName(const char* names);

// The planned writes as the lines of a whole section, as its one write takes them: "key=value",
// each ended by a zero, the list by a second one.
struct SectionLines {
    char text[2 * kTableSize * (kKeyBytes + kNameBytes) + 1];
};
void LinesOf(const PlannedWrites& writes, SectionLines& lines);

// Whether one write of the save's whole section, which puts its lines in place of every line the
// section had, makes the very file that the writes one by one make: where the section is new, or
// where it is there once and its header, "[name]" alone on its line, is followed by the lines that
// the profile functions list of it, each a planned write's key in the order of the writes, and then
// only by blank lines up to the next header or the file's end. So the section has no line that
// the lists do not show (a comment, a blank line between its keys), nor a key twice, another key
// or a key without a value. The bytes are the file's (none are read where the section is new);
// the lists are the profile functions' (names, and the section's lines).
bool WritableAtOnce(const char* bytes, size_t size, const char* names, const char* ownLines,
                    const char* section, const PlannedWrites& writes, SameSectionName sameName);

// The shape that the profile functions' lists give: the file's section names, the last section's
// lines (null when there is no section) and the save's own section's lines. The file operations
// read the lists; what they tell is worked out here, the same for every kind of file operations.
ProfileShape ShapeOf(const char* names, const char* lastLines, const char* ownLines,
                     const char* section, const PlannedWrites& writes, SameSectionName sameName);

// Whether the shape after the writes is what they make of the shape before them: the same
// sections, with the save's own added at the end where it was not there, the last one as it was
// unless it is the save's own, and in the save's own section its other lines as they were and
// every write held.
bool ShapeKept(const ProfileShape& before, const ProfileShape& after);

// The file operations of a save, each answering false when it was refused or failed; a brief hold
// of another program is waited out within each. A save is built on any type that has them, with
// no table of virtual calls in the DLL: the module's are Win32's, the native tests' fault any one.
//   RemoveLeftovers()   removes what saves that died left beside the score file, never read:
//                       nothing beside the score file is taken for its content
//   Look(look)          reads the score file through; one that is not there is found absent
//   RoomFor(bytes)      whether the disk has room for a new file of the score file's size and
//                       that many bytes more
//   MakeNew(copied)     makes the new file beside the score file, under a name no other file or
//                       folder has, with the score file's bytes (none when it is absent), and
//                       tells what it copied
//   WriteNew(section, key, value)   one profile write on the new file
//   WriteNewAtOnce(section, lines)  one profile write of the whole section on the new file
//   FlushNew()          has the profile functions write out whatever they keep of the new file,
//                       and let it go
//   ShapeOfNew(section, writes, askAtOnce, shape)   what the profile functions read of the new
//                       file (ShapeOf), and where asked, before the writes, whether its section
//                       can be written at once (WritableAtOnce)
//   SwapIn()            replaces the score file with the new file in one step, keeping the score
//                       file's attributes
//   RemoveNew()
template <typename Ops>
concept ScoreFileOps = requires(Ops& ops, FileLook& look, ProfileShape& shape,
                                const PlannedWrites& writes, const SectionLines& lines,
                                const char* text, uint64_t bytes) {
    ops.RemoveLeftovers();
    { ops.Look(look) } -> std::same_as<bool>;
    { ops.RoomFor(bytes) } -> std::same_as<bool>;
    { ops.MakeNew(look) } -> std::same_as<bool>;
    { ops.WriteNew(text, text, text) } -> std::same_as<bool>;
    { ops.WriteNewAtOnce(text, lines) } -> std::same_as<bool>;
    ops.FlushNew();
    { ops.ShapeOfNew(text, writes, true, shape) } -> std::same_as<bool>;
    { ops.SwapIn() } -> std::same_as<bool>;
    ops.RemoveNew();
};

enum class SaveOutcome {
    Saved,
    Unreadable, // the score file could not be read through
    NoRoom,
    Refused, // a file operation stayed refused
    Cut,     // the new file did not come out whole
    Changed, // another program wrote the score file while the new one was made, every time
};

// How many times the writes are made on a new file when another program wrote the score file
// while they were made.
constexpr int kSaveAttempts = 3;

// What a save may add to the file, its section's 40 lines and name at their longest, with room
// to spare for the file system's own blocks.
constexpr uint64_t kSaveRoomBytes = 64 * 1024;

namespace score_file_save {

// Writes refused by a brief hold are taken within the operation's own tries; one refused through
// them ends the save. Each profile write rewrites the whole file: where one write of the section
// makes the same bytes, it is made in place of the many.
template <ScoreFileOps Ops>
bool MakeWrites(Ops& ops, const char* section, const PlannedWrites& writes, bool atOnce) {
    if (atOnce) {
        SectionLines lines;
        LinesOf(writes, lines);
        return ops.WriteNewAtOnce(section, lines);
    }
    for (int i = 0; i < writes.count; ++i) {
        if (!ops.WriteNew(section, writes.keys[i], writes.values[i])) {
            return false;
        }
    }
    return true;
}

template <ScoreFileOps Ops>
SaveOutcome WriteCheckAndSwap(Ops& ops, const char* section, const PlannedWrites& writes,
                              const FileLook& copied) {
    ProfileShape before{};
    if (!ops.ShapeOfNew(section, writes, true, before)) {
        return SaveOutcome::Refused;
    }
    const bool written = MakeWrites(ops, section, writes, before.atOnce);
    // Even after a refused write: the profile functions must keep nothing of this save that
    // they could write out later, outside the turn.
    ops.FlushNew();
    if (!written) {
        return SaveOutcome::Refused;
    }
    ProfileShape after{};
    if (!ops.ShapeOfNew(section, writes, false, after) || !ShapeKept(before, after)) {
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

template <ScoreFileOps Ops>
SaveOutcome SaveOnce(Ops& ops, const char* section, const PlannedWrites& writes) {
    if (!ops.RoomFor(kSaveRoomBytes)) {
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

} // namespace score_file_save

// In the score file's turn: makes the writes on a new file and swaps it in. The score file is as
// it was unless the outcome is Saved; the new file is gone unless a step stayed refused or the
// game ended during the save, and then goes at the next save.
template <ScoreFileOps Ops>
SaveOutcome SaveThroughNewFile(Ops& ops, const char* section, const PlannedWrites& writes) {
    ops.RemoveLeftovers();
    for (int attempt = 1;; ++attempt) {
        const SaveOutcome outcome = score_file_save::SaveOnce(ops, section, writes);
        if (outcome != SaveOutcome::Changed || attempt == kSaveAttempts) {
            return outcome;
        }
    }
}
