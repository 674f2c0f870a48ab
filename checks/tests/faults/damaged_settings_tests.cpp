// A stored settings record from a damaged or hand-made game file: counts and name lengths out
// of their ranges and default names without their zero.
#include <vector>

#include "checks/tests/support/module_fixture.h"

namespace {

using DamagedSettingsTest = ModuleTest;

TEST_F(DamagedSettingsTest, CountAndNameLengthAreTakenIntoTheirRanges) {
    const struct {
        int16_t count, nameLength;
        int shownCount, shownLength;
    } cases[] = {
        {0, 0, 1, 1},           {-5, -1, 1, 1},         {21, 41, 20, 40}, {25, 200, 20, 40},
        {-32768, -32768, 1, 1}, {32767, 32767, 20, 40}, {20, 40, 20, 40}, {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        RemoveScoreFileSection(section.c_str());
        host.settings->count = c.count;
        host.settings->nameLength = c.nameLength;
        RunObject* object = host.NewObject();
        ASSERT_EQ(Create(object), 0u) << c.count;
        EXPECT_EQ(object->count, c.shownCount) << c.count;
        EXPECT_EQ(object->nameLength, c.shownLength) << c.nameLength;
        ASSERT_EQ(Destroy(object), 0u) << c.count;
        // Saving wrote the shown entries and nothing past the table.
        EXPECT_EQ(ScoreFileSection(section.c_str()).size(), 2u * c.shownCount) << c.count;
    }
    // The record itself is the host's, and stays as it was.
    EXPECT_EQ(host.settings->count, 1);
}

TEST_F(DamagedSettingsTest, DefaultNamesWithoutTheirZeroGiveFortyCharacters) {
    std::memset(host.settings->defaultNames, 'x', sizeof host.settings->defaultNames);
    host.settings->count = 20;
    host.UseProvider(true);
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    const std::vector<HostCall> reads = RecordedCalls("StorageRead");
    ASSERT_EQ(reads.size(), 40u);
    for (int slot = 0; slot < kTableSize; ++slot) {
        EXPECT_EQ(reads[2 * slot].texts[2], std::string(40, 'x')) << slot;
    }
    host.UseProvider(false);
    ASSERT_EQ(Destroy(object), 0u);
    EXPECT_EQ(ReadStored("N0"), std::string(40, 'x'));
    EXPECT_EQ(ReadStored("N19"), std::string(40, 'x'));
    EXPECT_EQ(ReadStored("S19"), "0");
}

} // namespace
