// The guard pages themselves: a touch one byte beyond a record is seen, named and survived, and
// the page is shut again for the next call. Without this the sweep's zero would prove nothing.
#include "checks/tests/sweep/sweep_support.h"

namespace {

class FiguresReport : public testing::Environment {
  public:
    void TearDown() override {
        std::printf("hostile-input sweep: %lu calls, %lu guard-page faults\n", Figures().calls,
                    Figures().faults);
    }
};
testing::Environment* const figuresReport = testing::AddGlobalTestEnvironment(new FiguresReport);

TEST(GuardedBlockTest, TouchesJustBeyondARecordAreCaughtAndTheRunGoesOn) {
    InstallGuardHandler();
    TakeGuardFaults();
    GuardedBlock after(10, RecordGuard::AfterEnd, "ten bytes");
    GuardedBlock before(10, RecordGuard::BeforeStart, "ten bytes");
    volatile uint8_t* end = after.Data() + after.Size();
    volatile uint8_t* start = before.Data();

    // Inside the records nothing is reported.
    after.Data()[0] = 1;
    after.Data()[9] = 2;
    before.Data()[0] = 3;
    before.Data()[9] = 4;
    EXPECT_TRUE(TakeGuardFaults().empty());

    SetGuardedCall("reading one past");
    const uint8_t past = end[0];
    std::vector<GuardFault> faults = TakeGuardFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(past, 0);
    EXPECT_FALSE(faults[0].write);
    EXPECT_EQ(faults[0].distance, 1);
    EXPECT_EQ(Describe(faults[0]), "\"reading one past\" read 1 bytes past the end of ten bytes");

    // Shut again: the same byte faults a second time.
    SetGuardedCall("writing one past");
    end[0] = 7;
    faults = TakeGuardFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(faults[0].write);

    SetGuardedCall("writing one before");
    start[-1] = 7;
    faults = TakeGuardFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(faults[0].write);
    EXPECT_EQ(faults[0].distance, -1);
    SetGuardedCall("");
}

TEST(GuardedBlockTest, SessionRecordsEndAgainstTheirPages) {
    InstallGuardHandler();
    TakeGuardFaults();
    HostSession host(RecordGuard::AfterEnd);
    RunObject* object = host.NewObject();
    SetGuardedCall("reading past the records");
    volatile const uint8_t* ends[] = {
        reinterpret_cast<const uint8_t*>(object + 1),
        reinterpret_cast<const uint8_t*>(host.application + 1),
        reinterpret_cast<const uint8_t*>(host.context + 1),
        reinterpret_cast<const uint8_t*>(host.settings + 1),
        reinterpret_cast<const uint8_t*>(&host.creation + 1),
    };
    for (volatile const uint8_t* end : ends) {
        (void)end[0];
    }
    EXPECT_EQ(TakeGuardFaults().size(), std::size(ends));
    // The records are where the host keeps them.
    EXPECT_EQ(ApplicationOf(host.header), host.application);
    EXPECT_EQ(EditStructureOf(host.objectInfo), host.settings);
    EXPECT_EQ(host.settings->count, 10);
    SetGuardedCall("");
}

} // namespace
