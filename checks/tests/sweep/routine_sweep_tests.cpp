// Every condition, action and expression, found through the routine tables as the host finds
// them, with positions at and beyond the table's ends, player numbers beyond the four, null and
// 10 KB texts, and the run-time entry points around them; every host record against its page.
#include <climits>
#include <vector>

#include "checks/tests/support/editor_support.h"
#include "checks/tests/sweep/sweep_support.h"

namespace {

using entry::EventInfos;
using entry::kGetActionInfos;
using entry::kGetConditionInfos;
using RoutineSweepTest = SweepTest;

// The object's events as the host counts them.
constexpr int kConditions = 2;
// These counts size the arrays below and bound the loops over the module's tables, so a new event
// must be counted here as well as in the module.
constexpr int kActions = 10;
constexpr int kExpressions = 4;
SWEEP_PLACEMENTS(RoutineSweepTest);

// The routines take a text as a 32-bit number, so the cast keeps the whole address only in a
// 32-bit process.
uint32_t Address(const char* text) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
}

// Positions count from 1, so for a table of 10 the value 10 is the last entry, while 0 and 11 are
// the nearest misses on either side.
std::vector<uint32_t> Positions(int count) {
    return {static_cast<uint32_t>(INT_MIN),
            static_cast<uint32_t>(-1),
            0,
            static_cast<uint32_t>(count),
            static_cast<uint32_t>(count + 1),
            static_cast<uint32_t>(INT_MAX)};
}

// A damaged game file gives any count; the object takes it into the table.
constexpr int16_t kSettingsCounts[] = {1, 10, 20, 0, 21, -5};

TEST_P(RoutineSweepTest, EveryRoutineTakesHostileArguments) {
    RunObjectInfos* infos = host.NewRecord<RunObjectInfos>("RunObjectInfos");
    // A mark in a field that the module must leave alone; it is compared again after the call.
    infos->hostOwned22 = 0xbeef;
    uint32_t filled = 0;
    Call("GetRunObjectInfos", [&] { filled = module.Get<entry::GetRunObjectInfos>()(0, infos); });
    ASSERT_EQ(filled, 1u);
    EXPECT_EQ(infos->hostOwned22, 0xbeef);
    // ASSERT and not EXPECT, because the loops below index the routine tables by these constants
    // and would run off a shorter table.
    ASSERT_EQ(infos->conditionCount, kConditions);
    ASSERT_EQ(infos->actionCount, kActions);
    ASSERT_EQ(infos->expressionCount, kExpressions);
    const auto* conditions = static_cast<const entry::Condition*>(infos->conditionRoutines);
    const auto* actions = static_cast<const entry::Action*>(infos->actionRoutines);
    const auto* expressions = static_cast<const entry::Expression*>(infos->expressionRoutines);
    // Kept apart because checkNames reads the names back through it after every action.
    const entry::Expression hiscoreName = expressions[1];
    // The kinds of the parameters, as the event editor reads them.
    const EventInfo* conditionInfos[kConditions];
    const EventInfo* actionInfos[kActions];
    for (int code = 0; code < kConditions; ++code) {
        conditionInfos[code] = module.Get<EventInfos>(kGetConditionInfos)(0, code);
        ASSERT_NE(conditionInfos[code], nullptr);
    }
    for (int code = 0; code < kActions; ++code) {
        actionInfos[code] = module.Get<EventInfos>(kGetActionInfos)(0, code);
        ASSERT_NE(actionInfos[code], nullptr);
    }

    const char* longText = Text(10 * 1024);
    // One character more than a name of 41 bytes can hold with its zero.
    const char* fortyOne = Text(41, 'y');
    const char* empty = Text(0);
    // The third score is the largest unsigned value, which would read as -1 if it were ever
    // compared as signed.
    host.SetPlayers(4, 500, 400, 4294967295u, 1);

    for (const int16_t settingsCount : kSettingsCounts) {
        host.settings->count = settingsCount;
        // The name length gets the same odd values, so 0, 21 and -5 test its limits too.
        host.settings->nameLength = settingsCount;
        host.settings->options = NameFirst | CheckAtStart;
        RunObject* object = host.NewObject();
        uint32_t created = 1;
        Call("CreateRunObject count " + std::to_string(settingsCount),
             [&] { created = Create(object); });
        ASSERT_EQ(created, 0u);
        // Read back from the object, since settings of 0, 21 or -5 are not used as they stand; all
        // later expectations follow this value.
        const int count = object->count;
        ASSERT_GE(count, 1);
        ASSERT_LE(count, 20);

        std::vector<uint32_t> firsts = Positions(count);
        // The range takes in the four players and numbers on both sides of them. Some values
        // repeat positions already listed, which only costs extra calls.
        for (int32_t player = -1; player <= 6; ++player) {
            firsts.push_back(static_cast<uint32_t>(player));
        }
        // A text parameter is always the address of a text, or null; any other is a number.
        const std::vector<uint32_t> numbers = firsts;
        std::vector<uint32_t> texts;
        for (const char* text : {static_cast<const char*>(nullptr), empty, fortyOne, longText}) {
            texts.push_back(Address(text));
        }
        const auto secondsOf = [&](const EventInfo* info) -> const std::vector<uint32_t>& {
            // The kind of the second parameter picks the list: a plain number given to a routine
            // that expects a text would be read as an address and fault through the test's own
            // doing.
            return info->parameterKinds[1] == 45 /* a text */ ? texts : numbers;
        };

        // Every name still ends within its 41 bytes, whatever went in.
        const auto checkNames = [&](const std::string& after) {
            for (int position = 1; position <= count; ++position) {
                const char* name = reinterpret_cast<const char*>(
                    hiscoreName(object, static_cast<uint32_t>(position)));
                // ASSERT leaves only this lambda, so after a bad name the sweep still goes on to
                // the next call.
                ASSERT_NE(name, nullptr) << after;
                // strnlen gives 41 when there is no zero in the 41 bytes, so 40 is the longest
                // result that proves an end.
                ASSERT_LE(strnlen(name, 41), 40u) << after << ", position " << position;
            }
        };

        // The object is not renewed between calls, so each routine also meets whatever table the
        // earlier actions left behind.
        for (const uint32_t first : firsts) {
            for (int code = 0; code < kConditions; ++code) {
                for (const uint32_t second : secondsOf(conditionInfos[code])) {
                    Call("condition " + std::to_string(code) + "(" + Hex(first) + ", " +
                             Hex(second) + ")",
                         [&] { conditions[code](object, first, second); });
                }
            }
            for (int code = 0; code < kActions; ++code) {
                for (const uint32_t second : secondsOf(actionInfos[code])) {
                    const std::string what = "action " + std::to_string(code) + "(" + Hex(first) +
                                             ", " + Hex(second) + ")";
                    uint32_t result = 1;
                    Call(what, [&] { result = actions[code](object, first, second); });
                    EXPECT_EQ(result, 0u) << what;
                    // Checked after each single action, so that a failure names the call that
                    // spoilt the name.
                    checkNames(what);
                }
            }
            for (int code = 0; code < kExpressions; ++code) {
                const std::string what =
                    "expression " + std::to_string(code) + "(" + Hex(first) + ")";
                uint32_t value = 0;
                // Cleared before each expression, so that the bit tested below must have been set
                // by this very call.
                object->hostFlags = 0;
                Call(what, [&] { value = expressions[code](object, first); });
                const int32_t position = static_cast<int32_t>(first);
                // What a valid position holds depends on all the actions before it, so no fixed
                // value can be expected there.
                if (position >= 1 && position <= count) {
                    continue;
                }
                // Beyond the table, expression 0 must give 0, and expression 1 an empty text
                // rather than null, with the flag bit raised. Codes 2 and 3 are called but their
                // values are not compared.
                if (code == 0) {
                    EXPECT_EQ(value, 0u) << what;
                } else if (code == 1) {
                    EXPECT_STREQ(reinterpret_cast<const char*>(value), "") << what;
                    EXPECT_NE(object->hostFlags & 0x8000, 0) << what;
                }
            }
        }

        // The run-time entry points around the routines, with the table as the sweep left it.
        object->visible = 1;
        Call("DisplayRunObject", [&] { module.Get<entry::DisplayRunObject>()(object); });
        // Each entry is drawn as two texts, its name and its score, so a count of 20 makes 40
        // calls.
        EXPECT_EQ(RecordedCalls("HostDrawText").size(), 2u * count);
        // The second frame runs on the state that the first one left.
        for (int frame = 0; frame < 2; ++frame) {
            Call("HandleRunObject frame " + std::to_string(frame),
                 [&] { module.Get<entry::HandleRunObject>()(object); });
        }
        for (const uint16_t ordinal :
             {entry::kPauseRunObject, entry::kContinueRunObject, entry::kReInitRunObject}) {
            Call("entry " + std::to_string(ordinal),
                 [&] { module.Get<entry::ObjectOnly>(ordinal)(object); });
        }
        // Emptied first, so that the lines counted below were written by the destruction and not
        // by an earlier save: a name and a score for each entry, 2 for a count of 1.
        RemoveScoreFileSection(section.c_str());
        Call("DestroyRunObject", [&] { Destroy(object); });
        EXPECT_EQ(ScoreFileSection(section.c_str()).size(), 2u * count);
    }

    // Runs once without the provider and once with it; no result is compared, the calls only have
    // to get through.
    for (const uint32_t present : {0u, 1u}) {
        host.UseProvider(present != 0);
        Call("Initialize provider " + std::to_string(present),
             [&] { module.Get<entry::Initialize>()(host.context, 0); });
    }
}

} // namespace
