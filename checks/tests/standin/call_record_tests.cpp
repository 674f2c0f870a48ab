// The stand-in's record of calls keeps the last 4096 of them, so that a host left running keeps
// flat memory, and says which calls it no longer has instead of handing back others.
#include <string>

#include "hosting/standin/zels32/call_record.h"
#include "checks/tests/support/module_fixture.h"

namespace {

std::string NameOf(uint32_t index) {
    StandinCall call{};
    return StandinGetCall(index, &call) ? std::string(call.name) : std::string("<gone>");
}

TEST(CallRecord, KeepsTheLast4096CallsAndCountsEveryOneSinceTheClear) {
    StandinClearCalls();
    for (int i = 0; i < 4096 + 10; ++i) {
        CallRecord(("call " + std::to_string(i)).c_str()).Arg(static_cast<uint32_t>(i)).Done(0);
    }
    EXPECT_EQ(StandinCallCount(), 4106u);
    EXPECT_EQ(NameOf(0), "<gone>");
    EXPECT_EQ(NameOf(9), "<gone>");
    EXPECT_EQ(NameOf(10), "call 10");
    EXPECT_EQ(NameOf(4105), "call 4105");
    EXPECT_EQ(NameOf(4106), "<gone>");

    StandinClearCalls();
    EXPECT_EQ(StandinCallCount(), 0u);
    EXPECT_EQ(NameOf(0), "<gone>");
    CallRecord("after the clear").Done(7);
    ASSERT_EQ(RecordedCalls().size(), 1u);
    EXPECT_EQ(RecordedCalls()[0].name, "after the clear");
    EXPECT_EQ(RecordedCalls()[0].result, 7u);
}

// A reader of every call since its clear is stopped rather than handed a part of them.
TEST(CallRecordDeathTest, ReadingMoreCallsThanAreKeptStopsTheReader) {
    EXPECT_DEATH(
        {
            StandinClearCalls();
            for (int i = 0; i < 4097; ++i) {
                CallRecord("many").Done(0);
            }
            RecordedCalls();
        },
        "4097 calls since the last clear, but the stand-in keeps only the last 4096");
}

} // namespace
