// The save that replaces the score file whole, over a disk of its own: every file operation of a
// save refused, or stopped as a killed game stops, one at a time; a write cut short that answers
// success; another program's write during the save. Each leaves the old file or the new one, and
// touches nothing else.
#include <cstring>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hiscore/core/score_file_save.h"

namespace {

// A profile as the platform's writer keeps it: sections in order, each with its lines.
struct Profile {
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
};

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if ((a[i] | 0x20) != (b[i] | 0x20)) {
            return false;
        }
    }
    return true;
}

Profile Parse(const std::string& text) {
    Profile profile;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            profile.sections.push_back({line.substr(1, line.size() - 2), {}});
        } else if (!line.empty() && !profile.sections.empty()) {
            profile.sections.back().second.push_back(line);
        }
    }
    return profile;
}

std::string Text(const Profile& profile) {
    std::string text;
    for (const auto& [name, lines] : profile.sections) {
        text += "[" + name + "]\n";
        for (const std::string& line : lines) {
            text += line + "\n";
        }
    }
    return text;
}

std::vector<std::string>* LinesOf(Profile& profile, const std::string& section) {
    for (auto& [name, lines] : profile.sections) {
        if (SameName(name, section)) {
            return &lines;
        }
    }
    return nullptr;
}

// The platform's profile write: the key's first line replaced, or added at the section's end, the
// section added at the file's end.
std::string WriteKey(const std::string& text, const std::string& section, const std::string& key,
                     const std::string& value) {
    Profile profile = Parse(text);
    std::vector<std::string>* lines = LinesOf(profile, section);
    if (lines == nullptr) {
        profile.sections.push_back({section, {}});
        lines = &profile.sections.back().second;
    }
    for (std::string& line : *lines) {
        if (LineHasKey(line.c_str(), key.c_str())) {
            line = key + "=" + value;
            return Text(profile);
        }
    }
    lines->push_back(key + "=" + value);
    return Text(profile);
}

// The platform's write of a whole section: every line of each section of the name goes, and the
// lines given ("key=value", each ended by a zero, the list by a second one) make the first.
std::string WriteSection(const std::string& text, const std::string& section, const char* given) {
    Profile profile = Parse(text);
    for (auto& [name, lines] : profile.sections) {
        if (SameName(name, section)) {
            lines.clear();
        }
    }
    std::vector<std::string>* lines = LinesOf(profile, section);
    if (lines == nullptr) {
        profile.sections.push_back({section, {}});
        lines = &profile.sections.back().second;
    }
    for (const char* line = given; *line != '\0'; line += std::strlen(line) + 1) {
        lines->push_back(line);
    }
    return Text(profile);
}

std::string ListOf(const std::vector<std::string>& lines) {
    std::string list;
    for (const std::string& line : lines) {
        list += line + '\0';
    }
    return list + '\0';
}

uint64_t DigestOf(const std::string& bytes) {
    return std::hash<std::string>()(bytes);
}

// Refuse: the operation fails. Stop: the game is killed as the operation begins, which has no
// effect, and nothing after it either. StopAfter: killed once the operation is done.
enum class Fault { None, Refuse, Stop, StopAfter };

// Files by name. The score file is "zelscore.ini", the save's new files "zelscore.~NN"; one of
// another program lies beside them and must never change.
using Disk = std::map<std::string, std::string>;
const std::string kFile = "zelscore.ini";

bool IsNewFile(const std::string& name) {
    return name.rfind("zelscore.~", 0) == 0;
}

class FakeOps {
  public:
    explicit FakeOps(Disk& disk) : disk_(disk) {}

    // The operation of that number (1 for the first) fails, or stops the game there.
    int faultAt = 0;
    Fault fault = Fault::None;
    // The write of that number is made and then cut to half, answering success.
    int cutWrite = 0;
    // Another program writes the score file just before each of these operations.
    std::vector<int> foreignBefore;
    int operations = 0;
    std::vector<std::string> names;

    void RemoveLeftovers() {
        if (!Go("RemoveLeftovers")) {
            return;
        }
        for (auto it = disk_.begin(); it != disk_.end();) {
            it = IsNewFile(it->first) ? disk_.erase(it) : std::next(it);
        }
    }
    bool Look(FileLook& look) {
        if (!Go("Look")) {
            return false;
        }
        const auto file = disk_.find(kFile);
        look = file == disk_.end() ? FileLook{false, 0, 0}
                                   : FileLook{true, file->second.size(), DigestOf(file->second)};
        return true;
    }
    bool RoomFor(uint64_t) { return Go("RoomFor"); }
    bool MakeNew(FileLook& copied) {
        if (!Go("MakeNew")) {
            return false;
        }
        newName_ = "zelscore.~" + std::to_string(10 + made_++);
        const auto file = disk_.find(kFile);
        disk_[newName_] = file == disk_.end() ? "" : file->second;
        copied = file == disk_.end() ? FileLook{false, 0, 0}
                                     : FileLook{true, file->second.size(), DigestOf(file->second)};
        return true;
    }
    bool WriteNew(const char* section, const char* key, const char* value) {
        if (!Go("WriteNew")) {
            return false;
        }
        std::string& text = disk_[newName_];
        text = WriteKey(text, section, key, value);
        if (++writes_ == cutWrite) {
            text.resize(text.size() / 2);
        }
        return true;
    }
    bool WriteNewAtOnce(const char* section, const SectionLines& lines) {
        if (!Go("WriteNewAtOnce")) {
            return false;
        }
        std::string& text = disk_[newName_];
        text = WriteSection(text, section, lines.text);
        if (++writes_ == cutWrite) {
            text.resize(text.size() / 2);
        }
        return true;
    }
    void FlushNew() { Go("FlushNew"); }
    bool ShapeOfNew(const char* section, const PlannedWrites& writes, bool askAtOnce,
                    ProfileShape& shape) {
        if (!Go("ShapeOfNew")) {
            return false;
        }
        Profile profile = Parse(disk_[newName_]);
        std::vector<std::string> names;
        for (const auto& [name, lines] : profile.sections) {
            names.push_back(name);
        }
        const std::vector<std::string>* own = LinesOf(profile, section);
        const std::string last =
            profile.sections.empty() ? "" : ListOf(profile.sections.back().second);
        shape = ShapeOf(ListOf(names).c_str(), profile.sections.empty() ? nullptr : last.c_str(),
                        ListOf(own == nullptr ? std::vector<std::string>{} : *own).c_str(), section,
                        writes,
                        [](const char* name, const char* other) { return SameName(name, other); });
        const std::string& bytes = disk_[newName_];
        shape.atOnce =
            askAtOnce &&
            WritableAtOnce(
                bytes.data(), bytes.size(), ListOf(names).c_str(),
                ListOf(own == nullptr ? std::vector<std::string>{} : *own).c_str(), section, writes,
                [](const char* name, const char* other) { return SameName(name, other); });
        return true;
    }

    bool SwapIn() {
        if (!Go("SwapIn")) {
            return false;
        }
        disk_[kFile] = disk_[newName_];
        disk_.erase(newName_);
        newName_.clear();
        return true;
    }
    void RemoveNew() {
        if (Go("RemoveNew") && !newName_.empty()) {
            disk_.erase(newName_);
            newName_.clear();
        }
    }

  private:
    // Whether the operation has its effect.
    bool Go(const char* name) {
        ++operations;
        names.push_back(name);
        for (const int before : foreignBefore) {
            if (before == operations && !stopped_) {
                disk_[kFile] = WriteKey(disk_[kFile], "Another", "K", std::to_string(operations));
            }
        }
        if (stopped_) {
            return false;
        }
        if (operations != faultAt) {
            return true;
        }
        stopped_ = fault == Fault::Stop || fault == Fault::StopAfter;
        return fault == Fault::None || fault == Fault::StopAfter;
    }

    Disk& disk_;
    std::string newName_;
    int made_ = 0;
    int writes_ = 0;
    bool stopped_ = false;
};

PlannedWrites WritesOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
    PlannedWrites writes;
    for (const auto& [key, value] : pairs) {
        writes.Write(key.c_str(), value.c_str());
    }
    return writes;
}

// This game's section with a key the save does not write, another game's after it, and a file of
// another program's; a new file that a save which died left.
Disk StartingDisk() {
    return Disk{{kFile, "[Game]\nN0=Old\nS0=5\nX=kept\n[Other]\nN0=Theirs\nS0=9\n"},
                {"zelscore.~03", "[Game]\nN0=Planted\n"},
                {"notes.txt", "another program's"}};
}

const PlannedWrites kWrites = WritesOf({{"N0", "New"}, {"S0", "700"}, {"N1", "Two"}});
const std::string kNew = "[Game]\nN0=New\nS0=700\nX=kept\nN1=Two\n[Other]\nN0=Theirs\nS0=9\n";

std::vector<std::string> NewFiles(const Disk& disk) {
    std::vector<std::string> found;
    for (const auto& [name, text] : disk) {
        if (IsNewFile(name)) {
            found.push_back(name);
        }
    }
    return found;
}

TEST(ScoreFileSave, AFaultFreeSaveSwapsInTheWritesAndLeavesNothingBeside) {
    Disk disk = StartingDisk();
    FakeOps ops(disk);
    EXPECT_EQ(SaveThroughNewFile(ops, "Game", kWrites), SaveOutcome::Saved);
    EXPECT_EQ(disk[kFile], kNew);
    EXPECT_EQ(NewFiles(disk), std::vector<std::string>{});
    EXPECT_EQ(disk["notes.txt"], "another program's");
    const std::vector<std::string> order = {"RemoveLeftovers", "RoomFor",  "MakeNew",  "ShapeOfNew",
                                            "WriteNew",        "WriteNew", "WriteNew", "FlushNew",
                                            "ShapeOfNew",      "Look",     "SwapIn"};
    EXPECT_EQ(ops.names, order);
}

TEST(ScoreFileSave, NoFileYetGetsTheSectionAlone) {
    Disk disk;
    FakeOps ops(disk);
    EXPECT_EQ(SaveThroughNewFile(ops, "Game", kWrites), SaveOutcome::Saved);
    EXPECT_EQ(disk[kFile], "[Game]\nN0=New\nS0=700\nN1=Two\n");
    EXPECT_EQ(disk.size(), 1u);
}

// The game's section as only its own writes leave it, in their order: its writes are made as one
// write of the whole section.
Disk PlainDisk() {
    Disk disk = StartingDisk();
    disk[kFile] = "[Game]\nN0=Old\nS0=5\n[Other]\nN0=Theirs\nS0=9\n";
    return disk;
}
const std::string kPlainNew = "[Game]\nN0=New\nS0=700\nN1=Two\n[Other]\nN0=Theirs\nS0=9\n";

TEST(ScoreFileSave, ASectionOfTheWritesAloneIsWrittenAtOnce) {
    Disk disk = PlainDisk();
    FakeOps ops(disk);
    EXPECT_EQ(SaveThroughNewFile(ops, "Game", kWrites), SaveOutcome::Saved);
    EXPECT_EQ(disk[kFile], kPlainNew);
    const std::vector<std::string> order = {"RemoveLeftovers", "RoomFor",        "MakeNew",
                                            "ShapeOfNew",      "WriteNewAtOnce", "FlushNew",
                                            "ShapeOfNew",      "Look",           "SwapIn"};
    EXPECT_EQ(ops.names, order);
}

// Each operation of a save refused, or the game stopped there, with the writes made one by one
// and at once: the file is the old one or the new one, nothing else changes, and the next save
// (fault-free) removes whatever new files are left and is made whole over the file as the first
// left it.
TEST(ScoreFileSave, AFaultAtAnyOperationLeavesTheOldFileOrTheNew) {
    const struct {
        const char* what;
        Disk disk;
        std::string saved;
        int operations;
        int flushAt;
    } layouts[] = {
        {"writes one by one", StartingDisk(), kNew, 11, 8},
        {"writes at once", PlainDisk(), kPlainNew, 9, 6},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.what);
        Disk clean = layout.disk;
        FakeOps count(clean);
        SaveThroughNewFile(count, "Game", kWrites);
        const int operations = count.operations;
        ASSERT_EQ(operations, layout.operations);
        const char* kinds[] = {"", "refused at ", "stopped at ", "stopped after "};
        for (const Fault fault : {Fault::Refuse, Fault::Stop, Fault::StopAfter}) {
            for (int at = 1; at <= operations; ++at) {
                SCOPED_TRACE(kinds[static_cast<int>(fault)] + count.names[at - 1] + " (operation " +
                             std::to_string(at) + ")");
                Disk disk = layout.disk;
                const std::string old = disk[kFile];
                FakeOps ops(disk);
                ops.faultAt = at;
                ops.fault = fault;
                const SaveOutcome outcome = SaveThroughNewFile(ops, "Game", kWrites);
                const bool saved = disk[kFile] == layout.saved;
                EXPECT_TRUE(saved || disk[kFile] == old) << disk[kFile];
                switch (fault) {
                case Fault::Refuse:
                    // Only a refused clean-up or flush, whose failure costs nothing, lets it
                    // through.
                    EXPECT_EQ(outcome == SaveOutcome::Saved, saved);
                    EXPECT_EQ(saved, at == 1 || at == layout.flushAt);
                    break;
                case Fault::Stop:
                    EXPECT_FALSE(saved);
                    break;
                default:
                    EXPECT_EQ(saved, at == operations);
                    break;
                }
                EXPECT_EQ(disk["notes.txt"], "another program's");
                EXPECT_EQ(disk.size() - NewFiles(disk).size(), 2u);

                FakeOps next(disk);
                const PlannedWrites again = WritesOf({{"S0", "800"}});
                EXPECT_EQ(SaveThroughNewFile(next, "Game", again), SaveOutcome::Saved);
                EXPECT_EQ(NewFiles(disk), std::vector<std::string>{});
                EXPECT_EQ(disk[kFile], WriteKey(saved ? layout.saved : old, "Game", "S0", "800"));
            }
        }
    }
}

// Which files one write of the whole section may be made on: those where it makes the very bytes
// that the writes one by one make. The writes are N0, S0 and N1 of the section "Game".
TEST(ScoreFileSave, ASectionIsWrittenAtOnceOnlyWhereThatMakesTheSameFile) {
    const struct {
        const char* what;
        std::string file;
        bool atOnce;
    } cases[] = {
        {"no file yet", "", true},
        {"no section yet", "[Other]\nK=1\n", true},
        {"the first writes' keys", "[Game]\nN0=Old\nS0=5\n[Other]\nK=1\n", true},
        {"every write's key", "[Game]\nN0=Old\nS0=5\nN1=x\n", true},
        {"lines ended as on Windows", "[Game]\r\nN0=Old\r\nS0=5\r\n\r\n[Other]\r\n", true},
        {"the name in other letters", "[GAME]\nN0=Old\n", true},
        {"a blank line at the section's end", "[Game]\nN0=Old\n\n[Other]\nK=1\n", true},
        {"a comment", "[Game]\n; kept by hand\nN0=Old\n", false},
        {"a key without a value", "[Game]\nN0\nS0=5\n", false},
        {"a key the writes do not write", "[Game]\nN0=Old\nX=kept\n", false},
        {"another count's keys", "[Game]\nN0=a\nS0=1\nN1=b\nS1=2\n", false},
        {"the keys in another order", "[Game]\nS0=5\nN0=Old\n", false},
        {"a key twice", "[Game]\nN0=a\nN0=b\n", false},
        {"a key in other letters", "[Game]\nn0=Old\n", false},
        {"a line that starts with a space", "[Game]\n N0=Old\n", false},
        {"a blank line between keys", "[Game]\nN0=Old\n\nS0=5\n", false},
        {"the section twice", "[Game]\nN0=a\n[Other]\nK=1\n[Game]\nS0=1\n", false},
        {"a header without its bracket in the section", "[Game]\nN0=a\n[Broken\n", false},
        {"a last line without its line break", "[Game]\nN0=Old\nS0=5", true},
        {"another section's name with a letter outside ASCII", "[G\xe1me]\nK=1\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Disk disk = StartingDisk();
        disk[kFile] = c.file;
        FakeOps ops(disk);
        ASSERT_EQ(SaveThroughNewFile(ops, "Game", kWrites), SaveOutcome::Saved);
        const auto& names = ops.names;
        EXPECT_EQ(std::find(names.begin(), names.end(), "WriteNewAtOnce") != names.end(), c.atOnce);
    }
}

// A write that the disk cut short while it answered success: the new file is seen not to be whole,
// wherever the cut falls: through the sections after the game's own, inside the lines of a long
// last section (every section still there), or inside the game's own section when it is last.
TEST(ScoreFileSave, AWriteCutShortIsSeenAndNothingIsSwappedIn) {
    std::string longLast = "[Game]\nN0=Old\nS0=5\nX=kept\n[Other]\n";
    for (int line = 0; line < 40; ++line) {
        longLast += "K" + std::to_string(line) + "=a line of another game's\n";
    }
    const struct {
        const char* what;
        std::string file;
        int writes;
    } layouts[] = {
        {"another section last", StartingDisk()[kFile], 3},
        {"a long section last, cut inside it", longLast, 3},
        {"the section last", "[Other]\nN0=Theirs\nS0=9\n[Game]\nN0=Old\nS0=5\nX=kept\n", 3},
        {"written at once", PlainDisk()[kFile], 1},
        {"written at once, the section last", "[Other]\nN0=Theirs\nS0=9\n[Game]\nN0=Old\n", 1},
    };
    for (const auto& layout : layouts) {
        for (int write = 1; write <= layout.writes; ++write) {
            SCOPED_TRACE("cut at write " + std::to_string(write) + ", " + layout.what);
            Disk disk = StartingDisk();
            disk[kFile] = layout.file;
            FakeOps ops(disk);
            ops.cutWrite = write;
            EXPECT_EQ(SaveThroughNewFile(ops, "Game", kWrites), SaveOutcome::Cut);
            EXPECT_EQ(disk[kFile], layout.file);
            EXPECT_EQ(NewFiles(disk), std::vector<std::string>{});
        }
    }
}

// Another program writes the score file while the new one is made: its write is never undone. The
// writes are made again on the file as it now is, up to three times in all.
TEST(ScoreFileSave, AForeignWriteDuringTheSaveIsKeptAndTheWritesMadeAgain) {
    const struct {
        std::vector<int> before;
        SaveOutcome outcome;
    } cases[] = {
        {{5}, SaveOutcome::Saved},
        {{10}, SaveOutcome::Saved},
        {{5, 16}, SaveOutcome::Saved},
        {{5, 16, 27}, SaveOutcome::Changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("foreign writes before operation " + std::to_string(c.before.front()) + ", " +
                     std::to_string(c.before.size()) + " in all");
        Disk disk = StartingDisk();
        FakeOps ops(disk);
        ops.foreignBefore = c.before;
        EXPECT_EQ(SaveThroughNewFile(ops, "Game", kWrites), c.outcome);
        const std::string last = "K=" + std::to_string(c.before.back());
        EXPECT_NE(disk[kFile].find("[Another]\n" + last + "\n"), std::string::npos) << disk[kFile];
        EXPECT_EQ(disk[kFile].find("N0=New") != std::string::npos, c.outcome == SaveOutcome::Saved);
        EXPECT_EQ(NewFiles(disk), std::vector<std::string>{});
    }
}

// The shape check on its own: a section that appears, stays, or loses a line it did not write.
TEST(ScoreFileSave, TheShapeAfterTheWritesMustFollowFromTheShapeBefore) {
    const ProfileShape before{2, true, false, 11, 22, false, false};
    ProfileShape after = before;
    after.writesHeld = true;
    EXPECT_TRUE(ShapeKept(before, after));
    ProfileShape lostLast = after;
    lostLast.lastDigest = 12;
    EXPECT_FALSE(ShapeKept(before, lostLast));
    ProfileShape fewer = after;
    fewer.sections = 1;
    EXPECT_FALSE(ShapeKept(before, fewer));
    ProfileShape lostOwnLine = after;
    lostOwnLine.otherDigest = 23;
    EXPECT_FALSE(ShapeKept(before, lostOwnLine));
    ProfileShape notHeld = after;
    notHeld.writesHeld = false;
    EXPECT_FALSE(ShapeKept(before, notHeld));

    const ProfileShape withoutSection{2, false, false, 11, 22, false, false};
    const ProfileShape added{3, true, true, 99, 22, true, false};
    EXPECT_TRUE(ShapeKept(withoutSection, added));
    ProfileShape addedInTheMiddle = added;
    addedInTheMiddle.lastIsSection = false;
    addedInTheMiddle.lastDigest = 11;
    EXPECT_FALSE(ShapeKept(withoutSection, addedInTheMiddle));
}

} // namespace
