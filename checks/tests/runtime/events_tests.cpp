// The conditions, actions and expressions, called through the routine tables as the host does.
#include "checks/tests/runtime/runtime_fixture.h"

namespace {

using EventsTest = RuntimeTest;

TEST_F(EventsTest, RunObjectInfosBytes) {
    uint8_t bytes[40];
    std::memset(bytes, 0xaa, sizeof bytes);
    EXPECT_EQ(module.Get<entry::GetRunObjectInfos>()(7, reinterpret_cast<RunObjectInfos*>(bytes)),
              1u);
    const auto word = [&](int at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    const auto image = reinterpret_cast<uintptr_t>(module.Handle());
    for (int at : {0, 4, 8}) {
        uint32_t table = 0;
        std::memcpy(&table, bytes + at, 4);
        EXPECT_GT(table, image) << at; // tables inside the module's image
    }
    EXPECT_EQ((std::vector<int>{word(12), word(14), word(16), word(18), word(20), word(22),
                                word(24), word(30)}),
              (std::vector<int>{2, 10, 4, 1020, 0x1204, 0xaaaa, 97, 0}));
    EXPECT_EQ((std::vector<int>{bytes[26], bytes[27], bytes[28], bytes[29]}),
              (std::vector<int>{0x43, 0x53, 0x49, 0x48}));
    for (int at = 32; at < 40; ++at) {
        EXPECT_EQ(bytes[at], 0xaa) << at; // nothing past the record
    }
    // Every routine is in the module.
    const RunObjectInfos infos = Infos();
    const auto* conditions = static_cast<const uint32_t*>(infos.conditionRoutines);
    const auto* actions = static_cast<const uint32_t*>(infos.actionRoutines);
    const auto* expressions = static_cast<const uint32_t*>(infos.expressionRoutines);
    for (uint32_t routine :
         {conditions[0], conditions[1], actions[0], actions[9], expressions[0], expressions[3]}) {
        HMODULE owner = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(routine)), &owner);
        EXPECT_EQ(owner, module.Handle());
    }
}

// Until the editor's entry points hand out addresses into the entry tables, they are found
// whole in the module's loaded image: a wrong word anywhere and the table is not there.
bool ImageHolds(HMODULE module, const std::vector<uint16_t>& words) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const size_t size = nt->OptionalHeader.SizeOfImage;
    const size_t bytes = words.size() * 2;
    for (size_t at = 0; at + bytes <= size; at += 2) {
        MEMORY_BASIC_INFORMATION page{};
        VirtualQuery(base + at, &page, sizeof page);
        if (page.State != MEM_COMMIT || (page.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0) {
            at = static_cast<const uint8_t*>(page.BaseAddress) + page.RegionSize - base - 2;
            continue;
        }
        if (std::memcmp(base + at, words.data(), bytes) == 0) {
            return true;
        }
    }
    return false;
}

TEST_F(EventsTest, EventInfoTablesHoldEveryEntry) {
    // code, flags, two parameter kinds, two title ids.
    const std::vector<uint16_t> conditions = {0, 0x0220, 12, 0, 0, 0, 1, 0x0220, 0, 0, 0, 0};
    const std::vector<uint16_t> actions = {
        0, 0, 12, 0, 0,  0, 1,  0,  0, 0, 0,  0, 2,  0,  0, 0, 0,  0,  3,     0,
        0, 0, 0,  0, 4,  0, 22, 45, 0, 0, 5,  0, 22, 22, 0, 0, 6,  0,  16,    0,
        0, 0, 7,  0, 22, 0, 0,  0,  8, 0, 22, 0, 0,  0,  9, 0, 22, 45, 20125, 20124};
    const std::vector<uint16_t> expressions = {0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0,
                                               2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    EXPECT_TRUE(ImageHolds(module.Handle(), conditions));
    EXPECT_TRUE(ImageHolds(module.Handle(), actions));
    EXPECT_TRUE(ImageHolds(module.Handle(), expressions));
}

TEST_F(EventsTest, PlayerHasHiscoreReportsEachNewQualifyingScoreOnce) {
    host.SetPlayers(1, 500, 0, 0, 0);
    RunObject* object = CreateObject(3, {1000, 800, 400});
    RunObject* other = CreateObject(3, {1000, 800, 400});
    struct Step {
        uint32_t score1;
        RunObject* by;
        uint32_t player;
        uint32_t answer;
    };
    for (const Step& step : {Step{500, object, 1, 1}, Step{500, object, 1, 0},
                             Step{500, other, 0, 0},   // player 0 is player 1, memory shared
                             Step{600, other, 1, 1},   // a new qualifying score
                             Step{300, object, 1, 0},  // not qualifying: memory kept
                             Step{600, object, 1, 0},  // back to the one last reported
                             Step{400, object, 1, 0}}) // equal to the lowest shown
    {
        host.application->playerScores[0] = step.score1;
        EXPECT_EQ(Condition(0, step.by, step.player), step.answer) << step.score1;
    }
    // The number of players plays no part: player 2 of a one-player game has a score slot.
    host.application->playerScores[1] = 700;
    EXPECT_EQ(Condition(0, object, 2), 1u);
    EXPECT_TRUE(RecordedCalls().empty()); // never a redraw
}

TEST_F(EventsTest, PlayerHasHiscoreOutsideTheFourPlayersAnswersNo) {
    host.SetPlayers(4, 10, 20, 30, 40);
    RunObject* object = CreateObject(3);
    for (uint32_t player : {5u, 6u, 0xffffffffu, 0x80000000u}) {
        EXPECT_EQ(Condition(0, object, player), 0u) << player;
    }
    // The four players' memories were not touched: each first score is still news.
    for (uint32_t player = 1; player <= 4; ++player) {
        EXPECT_EQ(Condition(0, object, player), 1u) << player;
    }
}

TEST_F(EventsTest, VisibilityActionsAlwaysRedraw) {
    RunObject* object = CreateObject(3);
    for (int code : {1, 1, 2, 2}) { // each twice: also when nothing changes
        EXPECT_EQ(Action(code, object), 0u);
        EXPECT_EQ(object->visible, code == 1 ? 0 : 1);
        EXPECT_EQ(Condition(1, object), code == 1 ? 0u : 1u);
    }
    EXPECT_EQ(CallsNamed("RedrawObject"), 4u);
}

TEST_F(EventsTest, PositionActionsKeepTheLowHalvesAndRedrawOnlyWhenVisible) {
    struct Case {
        int code;
        uint32_t value;
        int16_t x, y;
    };
    const Case cases[] = {
        {6, (100u << 16) | 50u, 100, 50}, {6, 0xffff0032u, -1, 50}, {7, 40000, -25536, 50},
        {7, 65536 + 12, 12, 50},          {8, 0xfffffffeu, 12, -2},
    };
    RunObject* object = CreateObject(3);
    for (const Case& c : cases) {
        for (uint16_t visible : {1, 0}) {
            object->visible = visible;
            ClearRecordedCalls();
            EXPECT_EQ(Action(c.code, object, c.value), 0u);
            EXPECT_EQ(object->x, c.x) << c.code << " " << c.value;
            EXPECT_EQ(object->y, c.y) << c.code << " " << c.value;
            EXPECT_EQ(CallsNamed("RedrawObject"), visible) << c.code;
        }
        // The expressions give the places back sign-extended.
        EXPECT_EQ(static_cast<int32_t>(Expression(2, object)), c.x);
        EXPECT_EQ(static_cast<int32_t>(Expression(3, object)), c.y);
    }
}

TEST_F(EventsTest, ChangeActionsTouchOnlyShownPositionsAndDoNotRerank) {
    RunObject* object = CreateObject(2, {90, 80, 70});
    object->visible = 0; // changes redraw even while hidden
    const std::string fifty(50, 'n');
    EXPECT_EQ(Action(4, object, 1, Address(fifty.c_str())), 0u);
    EXPECT_EQ(Action(5, object, 2, 4294967295u), 0u);
    EXPECT_EQ(CallsNamed("RedrawObject"), 2u);
    EXPECT_EQ(Shown(object),
              (std::vector<std::string>{std::string(40, 'n') + "=90", "E2=4294967295"}));
    for (uint32_t position : {0u, 3u, 0xffffffffu}) {
        Action(4, object, position, Address("X"));
        Action(5, object, position, 1);
    }
    EXPECT_TRUE(RecordedCalls().empty());
    object->count = 3; // the third entry was there all along, untouched
    EXPECT_EQ(Shown(object)[2], "E3=70");
}

// The host hands no name: the entry keeps its name, and a shown position is drawn again all the
// same, a hidden position not.
TEST_F(EventsTest, ChangeNameWithoutANameRedrawsOnlyAShownPosition) {
    RunObject* object = CreateObject(2, {90, 80, 70});
    EXPECT_EQ(Action(4, object, 2, 0), 0u);
    EXPECT_EQ(CallsNamed("RedrawObject"), 1u);
    EXPECT_EQ(Shown(object), (std::vector<std::string>{"E1=90", "E2=80"}));
    Action(4, object, 3, 0);
    EXPECT_TRUE(RecordedCalls().empty());
}

TEST_F(EventsTest, ResetTakesAllTwentyDefaultsAsTheyStand) {
    RunObject* object = CreateObject(2, {5, 50, 500});
    Action(9, object, 1000, Address("Top"));
    Action(5, object, 2, 7);
    ClearRecordedCalls();
    EXPECT_EQ(Action(3, object), 0u);
    EXPECT_EQ(CallsNamed("RedrawObject"), 1u);
    object->count = 20;
    const std::vector<std::string> shown = Shown(object);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
              (std::vector<std::string>{"E1=5", "E2=50", "E3=500", "E4=0"}));
    EXPECT_EQ(shown[19], "E20=0");
}

TEST_F(EventsTest, InsertHiscoreNeedsAQualifyingScoreAndAName) {
    RunObject* object = CreateObject(3, {300, 200, 100});
    Action(9, object, 100, Address("Equal"));
    Action(9, object, 500, 0);
    EXPECT_TRUE(RecordedCalls().empty());
    Action(9, object, 200, Address("Tie")); // below the older 200
    EXPECT_EQ(CallsNamed("RedrawObject"), 1u);
    object->visible = 0;
    ClearRecordedCalls();
    Action(9, object, 4294967295u, Address("Max"));
    EXPECT_EQ(CallsNamed("RedrawObject"), 0u);
    EXPECT_EQ(Shown(object), (std::vector<std::string>{"Max=4294967295", "E1=300", "E2=200"}));
    object->count = 4;
    EXPECT_EQ(Shown(object)[3], "Tie=200");
}

TEST_F(EventsTest, ExpressionsReadThroughGetParameter) {
    RunObject* object = CreateObject(2, {42, 41, 40});
    object->hostFlags = 0x0003;
    const char* name = reinterpret_cast<const char*>(Expression(1, object, 2));
    EXPECT_STREQ(name, "E2");
    EXPECT_EQ(object->hostFlags, 0x8003);
    EXPECT_EQ(Expression(0, object, 1), 42u);
    const std::vector<HostCall> parameters = RecordedCalls("GetParameter");
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].args, (std::vector<uint32_t>{Address(object), 0, 2}));
    // The name is the table's own text, not a copy: a change shows through it.
    Action(4, object, 2, Address("Changed"));
    EXPECT_STREQ(name, "Changed");

    for (uint32_t position : {0u, 0xffffffffu, 3u}) {
        object->hostFlags = 0;
        EXPECT_EQ(Expression(0, object, position), 0u) << position;
        EXPECT_STREQ(reinterpret_cast<const char*>(Expression(1, object, position)), "")
            << position;
        EXPECT_EQ(object->hostFlags, 0x8000) << position;
    }
}

} // namespace
