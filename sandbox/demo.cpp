// Runs the module as a host would: an object with the default settings, a few scores entered by
// the game's events, the object destroyed (the table goes to the score file), a second object
// that loads it back.
#include <cstdio>
#include <cstring>

#include "standin/hostlib/host_session.h"

namespace {

using ActionRoutine = uint32_t(__stdcall*)(RunObject*, uint32_t, uint32_t);
using InfosEntry = uint32_t(__stdcall*)(uint32_t, RunObjectInfos*);
using CreateEntry = entry::CreateRunObject;
using DestroyEntry = entry::DestroyRunObject;

// Position in the action routine table, which is ordered by action code.
constexpr int kInsertHiscore = 9;

void PrintTable(const char* title, const char* section) {
    std::printf("%s\n", title);
    for (int slot = 0; slot < kTableSize; ++slot) {
        char key[8];
        char name[64];
        char score[64];
        std::snprintf(key, sizeof key, "N%d", slot);
        GetPrivateProfileStringA(section, key, "", name, sizeof name, "zelscore.ini");
        std::snprintf(key, sizeof key, "S%d", slot);
        // A missing key gives the empty default and a length of 0, so the first slot without a
        // score ends the list. An empty name does not end it.
        if (GetPrivateProfileStringA(section, key, "", score, sizeof score, "zelscore.ini") == 0) {
            break;
        }
        std::printf("  %2d. %-20s %10s\n", slot + 1, name, score);
    }
}

} // namespace

int main() {
    // Declared before the host session, so it is destroyed after it.
    LoadedModule module(ModulePath().c_str());
    if (!module.Loaded()) {
        std::fprintf(stderr, "cannot load %s\n", ModulePath().c_str());
        return 1;
    }
    const auto create = module.Get<CreateEntry>(entry::kCreateRunObject);
    const auto destroy = module.Get<DestroyEntry>(entry::kDestroyRunObject);
    const auto infos = module.Get<InfosEntry>(entry::kGetRunObjectInfos);

    const char* section = "Demo game";
    // Clears what an earlier run stored, so that old scores reach neither the first object nor the
    // printed tables.
    RemoveScoreFileSection(section);
    HostSession host;
    host.SetSection(section);

    RunObject* first = host.NewObject();
    // Zero means success here; any other result ends the demo.
    if (create(first, host.settings, &host.creation) != 0) {
        std::fprintf(stderr, "the object could not be created\n");
        return 1;
    }
    std::printf("created an object with the default settings (%d entries shown)\n", first->count);
    // Null when the module does not export this entry point; the demo then goes on without
    // entering scores.
    if (infos != nullptr) {
        RunObjectInfos record{};
        infos(0, &record);
        const auto* actions = static_cast<const ActionRoutine*>(record.actionRoutines);
        const struct {
            uint32_t score;
            const char* name;
        } entries[] = {{5000, "Ann"}, {12000, "Bob"}, {800, "Cy"}, {5000, "Dee"}};
        // Two entries share the score 5000, so the printed table also shows how a tie is ordered.
        for (const auto& e : entries) {
            // The routine takes its parameters as 32-bit values, so the name travels as its
            // address. That holds a whole pointer only in a 32-bit build.
            actions[kInsertHiscore](first, e.score,
                                    static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.name)));
            std::printf("inserted %s with %u\n", e.name, e.score);
        }
    } else {
        std::printf("this module offers no events yet: the table keeps its defaults\n");
    }
    // Must come before the table is printed, since destroying the object is what writes the score
    // file.
    destroy(first, 0);
    std::printf("destroyed the object: the table went to %s\n", ScoreFilePath().c_str());
    PrintTable("stored table:", section);

    RunObject* second = host.NewObject();
    if (create(second, host.settings, &host.creation) != 0) {
        std::fprintf(stderr, "the second object could not be created\n");
        return 1;
    }
    // No event ran on this object, so a difference between the two printed tables comes from
    // loading or saving, not from new scores.
    destroy(second, 0);
    PrintTable("after a second object loaded it back and was destroyed:", section);

    std::printf("\nsection [%s] of the score file:\n", section);
    for (const std::string& line : ScoreFileSection(section)) {
        std::printf("  %s\n", line.c_str());
    }
    return 0;
}
