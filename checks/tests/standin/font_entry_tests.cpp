// The stand-in's font table as a long-running host uses it: released entries are taken again,
// so that entries made and released one at a time never run out of 16-bit handles.
#include "checks/tests/support/module_fixture.h"

namespace {

class FontEntryTest : public ModuleTest {};

TEST_F(FontEntryTest, PreviewsPastSixteenBitsOfEntriesAllDrawAndLeaveNoneLive) {
    EditorDrawContext context{};
    context.fontServices = host.fontServices;
    context.displayHandle = host.displayHandle;
    host.settings->count = 1;
    const int32_t place[2] = {0, 0};
    const auto preview = module.Get<entry::EditorDisplay>();
    // One entry lives beside the previews' one at a time.
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    constexpr int kPreviews = 70000;
    int drawn = 0;
    uint32_t highestHandle = 0;
    for (int i = 0; i < kPreviews; ++i) {
        ClearRecordedCalls();
        preview(&context, 0, 0, host.settings, place);
        const std::vector<HostCall> created = RecordedCalls("HostCreateFont");
        if (created.size() == 1 && created[0].result != 0) {
            highestHandle = std::max(highestHandle, created[0].result);
        }
        drawn += RecordedCalls("HostDrawText").size() == 2 ? 1 : 0;
    }
    EXPECT_EQ(drawn, kPreviews);
    EXPECT_EQ(highestHandle, 2u) << "the preview's entry is the one released before it";
    EXPECT_EQ(StandinLiveFontEntries(host.fontServices), 1u);
    EXPECT_EQ(Destroy(object), 0u);
    EXPECT_EQ(StandinLiveFontEntries(host.fontServices), 0u);
}

} // namespace
