// What the game's events cost while nothing happens to the table: HandleRunObject with "Check on
// start of frame" and four players of whom none qualifies, the condition "Has player a
// hiscore?" for such a player, and the expressions "Hiscore value" and "Hiscore name". Timed for
// this build and for others in rotating rounds of one run, beside an empty routine called the
// same way; the host's routines and services return at once.
//   bench_idle.exe [OTHER...]    OTHER: other builds of hiscore.dll beside the same ZELS32.dll
//                                (default: hiscore_before.dll beside this program, if there is one)
// Run by hand inside the Wine environment, like the sandbox.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "checks/bench/bench_host.h"
#include "checks/bench/bench_timing.h"
#include "hiscore/host/numbers.h"

namespace {

constexpr int kRounds = 201;
constexpr int kCalls = 20000;
constexpr int kPlayersCondition = 0; // "Has player a hiscore?"
constexpr int kValueExpression = 0;  // "Hiscore value"
constexpr int kNameExpression = 1;   // "Hiscore name"
constexpr uint32_t kPosition = 5;
const char kFifthName[] = "Player 05 of 20";
constexpr uint32_t kFifthScore = 9876543u - 4u * 123457u;

// The host's parameter routine, as a host answers it: the token is the number the event gave.
int32_t __stdcall FreeGetParameter(RunObject*, uint32_t, uint32_t value) {
    return static_cast<int32_t>(value);
}

// What a call through the host's pointer costs before the routine does anything.
uint32_t __stdcall EmptyRoutine(RunObject*, uint32_t, uint32_t) {
    return 0;
}

// One build of the module with an object of its own on the shared host, and its routines as
// GetRunObjectInfos lists them.
struct Side {
    const char* label;
    const LoadedModule& module;
    RunObject* object = nullptr;
    entry::ObjectOnly handle = nullptr;
    entry::Condition hasHiscore = nullptr;
    entry::Expression value = nullptr;
    entry::Expression name = nullptr;
    uint32_t nameResult = 0;
};

void StartSide(Side& side, HostSession& host) {
    RunObjectInfos infos{};
    if (side.module.Get<entry::GetRunObjectInfos>()(0, &infos) != 1) {
        BenchFailed("GetRunObjectInfos");
    }
    side.hasHiscore =
        static_cast<const entry::Condition*>(infos.conditionRoutines)[kPlayersCondition];
    side.value = static_cast<const entry::Expression*>(infos.expressionRoutines)[kValueExpression];
    side.name = static_cast<const entry::Expression*>(infos.expressionRoutines)[kNameExpression];
    side.handle = side.module.Get<entry::HandleRunObject>();
    side.object = host.NewObject();
    if (side.module.Get<entry::CreateRunObject>()(side.object, host.settings, &host.creation) !=
        0) {
        BenchFailed("CreateRunObject");
    }
    // The first check after loading is put off by one call; the ones timed are made.
    if (side.handle(side.object) != kHandleAgain || side.handle(side.object) != kHandleDone) {
        BenchFailed("HandleRunObject puts off its first check, then makes it");
    }
    if (side.value(side.object, kPosition) != kFifthScore) {
        BenchFailed("Hiscore value of position 5");
    }
    side.nameResult = side.name(side.object, kPosition);
    const char* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(side.nameResult));
    if (text == nullptr || std::strcmp(text, kFifthName) != 0) {
        BenchFailed("Hiscore name of position 5");
    }
    if (side.hasHiscore(side.object, 1, 0) != 0) {
        BenchFailed("Has player a hiscore? for a player whose score does not qualify");
    }
}

void PrintNanoseconds(const char* label, const std::vector<double>& values) {
    std::printf("  %-24s", label);
    PrintSpread("ns", 1.0, SpreadOf(values));
    std::printf("\n");
}

// Each side's routine in rotating rounds beside the empty routine, and the ratio of this build to
// the other round by round.
void Measure(const char* what, std::vector<Side>& sides,
             BenchStep (*stepOf)(Side& side, RunObject* object)) {
    std::vector<BenchStep> steps;
    std::vector<const char*> whats;
    for (Side& side : sides) {
        steps.push_back(stepOf(side, side.object));
        whats.push_back(what);
    }
    const entry::Condition empty = EmptyRoutine;
    volatile entry::Condition called = empty;
    RunObject* object = sides.front().object;
    steps.push_back([=] { return called(object, 1, 0) == 0; });
    whats.push_back("the empty routine");
    std::vector<std::vector<double>> ns;
    RotateRounds(kRounds, kCalls, steps, whats, ns);
    std::printf("%s, per call, %d rounds of %d\n", what, kRounds, kCalls);
    for (size_t k = 0; k < sides.size(); ++k) {
        PrintNanoseconds(sides[k].label, ns[k]);
    }
    PrintNanoseconds("the empty routine", ns.back());
    for (size_t k = 1; k < sides.size(); ++k) {
        PrintRatio("", sides[0].label, ns[0], sides[k].label, ns[k]);
    }
}

} // namespace

int main(int argc, char** argv) {
    const LoadedModule module = LoadModuleOrExit();
    const OtherBuilds others(argc, argv, module);
    std::vector<Side> sides{{"this build", module}};
    others.EachLoaded([&](const char* label, const LoadedModule& other) {
        sides.push_back({label, other});
    });

    // A played table of 20 entries, none of which four players' small scores would beat.
    HostSession host;
    FillDefaultSettings(*host.settings);
    host.settings->count = 20;
    host.settings->options = CheckAtStart;
    for (int slot = 0; slot < kTableSize; ++slot) {
        std::snprintf(host.settings->defaultNames[slot], kNameBytes, "Player %02d of 20", slot + 1);
        host.settings->defaultScores[slot] = 9876543u - 123457u * static_cast<uint32_t>(slot);
    }
    host.SetSection("BenchIdle");
    RemoveScoreFileSection("BenchIdle");
    host.SetPlayers(4, 4000, 3000, 2000, 1000);
    host.header->GetParameter = FreeGetParameter;
    StandinSetFreeServices(TRUE);
    for (Side& side : sides) {
        StartSide(side, host);
    }

    Measure("HandleRunObject, check on, 4 players, none qualify", sides,
            [](Side& side, RunObject* object) -> BenchStep {
                const entry::ObjectOnly handle = side.handle;
                return [=] { return handle(object) == kHandleDone; };
            });
    Measure("\"Has player a hiscore?\", a player who does not qualify", sides,
            [](Side& side, RunObject* object) -> BenchStep {
                const entry::Condition condition = side.hasHiscore;
                return [=] { return condition(object, 1, 0) == 0; };
            });
    Measure("\"Hiscore value\" of position 5", sides,
            [](Side& side, RunObject* object) -> BenchStep {
                const entry::Expression value = side.value;
                return [=] { return value(object, kPosition) == kFifthScore; };
            });
    Measure("\"Hiscore name\" of position 5", sides,
            [](Side& side, RunObject* object) -> BenchStep {
                const entry::Expression name = side.name;
                const uint32_t expected = side.nameResult;
                return [=] { return name(object, kPosition) == expected; };
            });

    StandinSetFreeServices(FALSE);
    for (Side& side : sides) {
        side.module.Get<entry::DestroyRunObject>()(side.object, 0);
    }
    RemoveScoreFileSection("BenchIdle");
    return 0;
}
