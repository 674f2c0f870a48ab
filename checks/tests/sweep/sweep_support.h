// Hostile calls into the module with every host record against a no-access page: a call that
// reads or writes beyond a record fails the test with the call named, and the run goes on.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "hosting/paths/build_paths.h"
#include "hosting/standin/hostlib/host_log.h"
#include "hosting/standin/hostlib/host_session.h"
#include "hosting/standin/hostlib/loaded_module.h"
#include "hosting/standin/hostlib/score_file.h"
#include "hosting/standin/hostlib/storage_provider.h"

// What the whole run made, for the closing line.
struct SweepFigures {
    unsigned long calls = 0;
    unsigned long faults = 0;
};

inline SweepFigures& Figures() {
    static SweepFigures figures;
    return figures;
}

inline const char* PlacementName(RecordGuard guard) {
    return guard == RecordGuard::AfterEnd ? "AfterEnd" : "BeforeStart";
}

class SweepTest : public testing::TestWithParam<RecordGuard> {
  protected:
    SweepTest() : host(GetParam()) {}

    void SetUp() override {
        InstallGuardHandler();
        TakeGuardFaults();
        ASSERT_TRUE(module.Load(ModulePath().c_str())) << ModulePath();
        StandinFailCreateFont(FALSE);
        StandinFailGetFont(FALSE);
        // The name dialog is answered at once with OK and an empty name.
        StandinSetDialogResult(TRUE, IDOK);
        ProviderStore().clear();
        ClearRecordedCalls();
        section = std::string("W_") + PlacementName(GetParam());
        host.SetSection(section.c_str());
        RemoveScoreFileSection(section.c_str());
    }

    void TearDown() override {
        StandinSetDialogResult(FALSE, 0);
        RemoveScoreFileSection(section.c_str());
    }

    // One hostile call, counted; every touch of a guard page during it is a failure.
    template <typename Hostile> void Call(const std::string& what, Hostile&& hostile) {
        ClearRecordedCalls();
        SetGuardedCall(what);
        ++Figures().calls;
        hostile();
        SetGuardedCall("");
        for (const GuardFault& fault : TakeGuardFaults()) {
            ++Figures().faults;
            ADD_FAILURE() << Describe(fault);
        }
    }

    // A zero-terminated text of `length` characters whose zero is the last byte before a
    // no-access page (or whose first character is the first byte after one).
    const char* Text(size_t length, char fill = 'x') {
        char* text = reinterpret_cast<char*>(host.NewBlock(length + 1, "text"));
        std::memset(text, fill, length);
        text[length] = '\0';
        return text;
    }

    uint32_t Create(RunObject* object) {
        return module.Get<entry::CreateRunObject>()(object, host.settings, &host.creation);
    }
    uint32_t Destroy(RunObject* object) { return module.Get<entry::DestroyRunObject>()(object, 0); }

    LoadedModule module;
    HostSession host;
    std::string section;
};

inline std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

#define SWEEP_PLACEMENTS(fixture)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Guarded, fixture,                                                     \
                             testing::Values(RecordGuard::AfterEnd, RecordGuard::BeforeStart),     \
                             [](const testing::TestParamInfo<RecordGuard>& info) {                 \
                                 return std::string(PlacementName(info.param));                    \
                             })
