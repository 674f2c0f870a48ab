// A stored settings record from a damaged or hand-made game file, read by the editor's preview,
// by a running object and by "Reset", with every record against its no-access page.
#include <vector>

#include "hosting/automation/picture.h"
#include "hosting/automation/png_file.h"
#include "checks/tests/sweep/sweep_support.h"
#include "checks/tests/support/test_pictures.h"

namespace {

using DamagedRecordTest = SweepTest;
SWEEP_PLACEMENTS(DamagedRecordTest);

struct Damage {
    int16_t count, nameLength;
    size_t rows, shownLength;
};
const Damage kDamages[] = {
    {0, 0, 1, 1},      {-5, -1, 1, 1},         {21, 41, 20, 40},
    {25, 200, 20, 40}, {-32768, 32767, 1, 40}, {20, 40, 20, 40},
};

// The names and scores of the HostDrawText calls, in the order drawn.
std::vector<std::string> DrawnTexts() {
    std::vector<std::string> texts;
    for (const HostCall& call : RecordedCalls("HostDrawText")) {
        texts.push_back(call.texts[0]);
    }
    return texts;
}

class DamagedPreviewTest : public DamagedRecordTest {
  protected:
    void SetUp() override {
        DamagedRecordTest::SetUp();
        context = host.NewRecord<EditorDrawContext>("EditorDrawContext");
        context->fontServices = host.fontServices;
        context->displayHandle = host.displayHandle;
        place = reinterpret_cast<int32_t*>(host.NewBlock(2 * sizeof(int32_t), "place"));
        place[0] = 5;
        place[1] = 6;
    }
    void Preview(const std::string& what) {
        Call(what,
             [&] { module.Get<entry::EditorDisplay>()(context, 0, 0, host.settings, place); });
    }
    EditorDrawContext* context = nullptr;
    int32_t* place = nullptr;
};
SWEEP_PLACEMENTS(DamagedPreviewTest);

// The preview takes count into 1..20 and nameLength into 1..40, and cuts names that lack their
// zero: it once drew nothing at all for a count above 20.
TEST_P(DamagedPreviewTest, ShowsADamagedRecordWithinTheTable) {
    std::memset(host.settings->defaultNames, 'x', sizeof host.settings->defaultNames);
    for (const Damage& damage : kDamages) {
        host.settings->count = damage.count;
        host.settings->nameLength = damage.nameLength;
        host.settings->options = NamesOnly;
        const std::string what = "EditorDisplay count " + std::to_string(damage.count) +
                                 " nameLength " + std::to_string(damage.nameLength);
        Preview(what);
        EXPECT_EQ(DrawnTexts(),
                  std::vector<std::string>(damage.rows, std::string(damage.shownLength, 'x')))
            << what;
    }
}

TEST_P(DamagedPreviewTest, AValidRecordShowsAsBefore) {
    Preview("EditorDisplay of the defaults");
    std::vector<std::string> expected(10, "Empty");
    expected.insert(expected.end(), 10, "0");
    EXPECT_EQ(DrawnTexts(), expected);
}

// Drawn for real: a record that claims 25 entries shows 20 rows in the object's height.
TEST_P(DamagedPreviewTest, DrawsTwentyRowsForACountOfTwentyFive) {
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF blue = RGB(0, 0, 200);
    DrawingSurface surface(240, 260, white);
    host.SetDisplay(surface.dc, nullptr);
    context->displayHandle = host.displayHandle;
    host.settings->count = 25;
    host.settings->nameLength = 60;
    host.settings->height = 240; // rows of 12
    host.settings->width = 200;
    host.settings->colour = blue;
    host.settings->font.height = -10;
    host.settings->font.width = 0;
    host.settings->font.quality = NONANTIALIASED_QUALITY;
    for (int slot = 0; slot < kTableSize; ++slot) {
        std::snprintf(host.settings->defaultNames[slot], kNameBytes, "Row %d", slot + 1);
        host.settings->defaultScores[slot] = 100u * (kTableSize - slot);
    }
    place[0] = 10;
    place[1] = 10;
    Preview("EditorDisplay count 25 drawn");
    ASSERT_TRUE(SavePng(surface.bitmap, TestPicturePath()));
    // Ink in each of the 20 rows, none below them.
    for (int row = 0; row < 20; ++row) {
        int ink = 0;
        for (int y = 10 + row * 12; y < 10 + (row + 1) * 12; ++y) {
            for (int x = 10; x < 210; ++x) {
                ink += surface.At(x, y) == blue ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 10) << "row " << row;
    }
    for (int y = 10 + 20 * 12; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            ASSERT_EQ(surface.At(x, y), white) << x << "," << y;
        }
    }
}

// The running object's own fields damaged after creation: the drawing takes the count into
// 1..20 rows and every name into 1..40 characters, as the preview does for a damaged record.
TEST_P(DamagedRecordTest, DisplayRunObjectDrawsADamagedCountAsOneOrTwentyRows) {
    std::memset(host.settings->defaultNames, 'x', sizeof host.settings->defaultNames);
    host.settings->count = 20;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    for (const Damage& damage : kDamages) {
        object->count = damage.count;
        object->nameLength = damage.nameLength;
        object->options = NamesOnly;
        object->width = -32768;
        object->height = -32768;
        const std::string what = "DisplayRunObject count " + std::to_string(damage.count) +
                                 " nameLength " + std::to_string(damage.nameLength);
        Call(what, [&] { module.Get<entry::DisplayRunObject>()(object); });
        EXPECT_EQ(DrawnTexts(),
                  std::vector<std::string>(damage.rows, std::string(damage.shownLength, 'x')))
            << what;
    }
    object->count = 20;
    Call("DestroyRunObject", [&] { Destroy(object); });
}

// The run-time record is plain memory that a host fault or another extension may overwrite: a
// count changed after creation is taken into 1..20 by every routine that reads it. A count of
// 150 once built the keys "N100" and on in a 4-byte buffer, 999 faulted in the save and 32767 in
// the condition.
TEST_P(DamagedRecordTest, CountOverwrittenAfterCreationStaysWithinTheTable) {
    const struct {
        int16_t count;
        uint32_t lastShown; // the position that the count stands for
        std::vector<std::string> saved;
    } cases[] = {
        {150,
         20,
         {"N0=III", "S0=1000", "N1=Empty", "S1=0", "N18=Empty", "S18=0", "N19=Empty", "S19=7"}},
        {999,
         20,
         {"N0=III", "S0=1001", "N1=Empty", "S1=0", "N18=Empty", "S18=0", "N19=Empty", "S19=7"}},
        {32767,
         20,
         {"N0=III", "S0=1002", "N1=Empty", "S1=0", "N18=Empty", "S18=0", "N19=Empty", "S19=7"}},
        {21,
         20,
         {"N0=III", "S0=1003", "N1=Empty", "S1=0", "N18=Empty", "S18=0", "N19=Empty", "S19=7"}},
        {0, 1, {"N0=III", "S0=7"}},
        {-1, 1, {"N0=III", "S0=7"}},
        {-32768, 1, {"N0=III", "S0=7"}},
    };
    RunObjectInfos* infos = host.NewRecord<RunObjectInfos>("RunObjectInfos");
    module.Get<entry::GetRunObjectInfos>()(0, infos);
    const auto* conditions = static_cast<const entry::Condition*>(infos->conditionRoutines);
    const auto* actions = static_cast<const entry::Action*>(infos->actionRoutines);
    const auto* expressions = static_cast<const entry::Expression*>(infos->expressionRoutines);
    const char* inserted = Text(3, 'I');
    uint32_t score = 1000;
    for (const auto& c : cases) {
        const std::string what = "count " + std::to_string(c.count) + " after creation";
        RemoveScoreFileSection(section.c_str());
        host.settings->count = 20;
        host.SetPlayers(1, score + 1);
        RunObject* object = host.NewObject();
        ASSERT_EQ(Create(object), 0u) << what;
        object->count = c.count;
        uint32_t result = 0;
        Call("Has player a hiscore?, " + what, [&] { result = conditions[0](object, 1, 0); });
        EXPECT_EQ(result, 1u) << what;
        Call("Insert a hiscore, " + what, [&] {
            actions[9](object, score, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(inserted)));
        });
        Call("Hiscore value 1, " + what, [&] { result = expressions[0](object, 1); });
        EXPECT_EQ(result, score) << what;
        Call("Hiscore value past the count, " + what,
             [&] { result = expressions[0](object, c.lastShown + 1); });
        EXPECT_EQ(result, 0u) << what;
        Call("Change one score, " + what, [&] { actions[5](object, c.lastShown, 7); });
        Call("Change one score past the count, " + what,
             [&] { actions[5](object, c.lastShown + 1, 8); });
        Call("DestroyRunObject, " + what, [&] { Destroy(object); });
        std::vector<std::string> saved = ScoreFileSection(section.c_str());
        ASSERT_EQ(saved.size(), 2u * c.lastShown) << what;
        if (saved.size() > 4) {
            saved.erase(saved.begin() + 4, saved.end() - 4); // the first two and last two entries
        }
        EXPECT_EQ(saved, c.saved) << what;
        ++score;
    }
}

// "Reset" copies default names that lack their zero and ends each within its 41 bytes.
TEST_P(DamagedRecordTest, ResetEndsEveryCopiedName) {
    host.settings->count = 20;
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    std::memset(host.settings->defaultNames, 'z', sizeof host.settings->defaultNames);
    RunObjectInfos* infos = host.NewRecord<RunObjectInfos>("RunObjectInfos");
    module.Get<entry::GetRunObjectInfos>()(0, infos);
    const entry::Action reset = static_cast<const entry::Action*>(infos->actionRoutines)[3];
    const entry::Expression name =
        static_cast<const entry::Expression*>(infos->expressionRoutines)[1];
    Call("ResetHiscores", [&] { reset(object, 0, 0); });
    for (uint32_t position = 1; position <= 20; ++position) {
        const char* text = nullptr;
        Call("HiscoreName " + std::to_string(position),
             [&] { text = reinterpret_cast<const char*>(name(object, position)); });
        EXPECT_EQ(std::string(text), std::string(40, 'z')) << position;
    }
    Call("DestroyRunObject", [&] { Destroy(object); });
    EXPECT_EQ(ScoreFileSection(section.c_str())[0], "N0=" + std::string(40, 'z'));
}

} // namespace
