// A host session with the module loaded, as every run-time test starts.
#pragma once

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "hosting/paths/build_paths.h"
#include "hosting/standin/hostlib/host_log.h"
#include "hosting/standin/hostlib/host_session.h"
#include "hosting/standin/hostlib/loaded_module.h"
#include "hosting/standin/hostlib/score_file.h"
#include "hosting/standin/hostlib/storage_provider.h"

class ModuleTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(module.Load(ModulePath().c_str())) << ModulePath();
        StandinFailCreateFont(FALSE);
        StandinFailGetFont(FALSE);
        StandinSetDialogResult(FALSE, 0);
        ProviderStore().clear();
        ClearRecordedCalls();
        section = std::string("T_") + testing::UnitTest::GetInstance()->current_test_info()->name();
        host.SetSection(section.c_str());
        RemoveScoreFileSection(section.c_str());
    }

    uint32_t Create(RunObject* object) {
        return module.Get<entry::CreateRunObject>()(object, host.settings, &host.creation);
    }
    uint32_t Destroy(RunObject* object) { return module.Get<entry::DestroyRunObject>()(object, 0); }
    void WriteStored(const char* key, const char* value) {
        WritePrivateProfileStringA(section.c_str(), key, value, "zelscore.ini");
    }
    std::string ReadStored(const char* key) {
        char value[256] = {};
        GetPrivateProfileStringA(section.c_str(), key, "<none>", value, sizeof value,
                                 "zelscore.ini");
        return value;
    }

    LoadedModule module;
    HostSession host;
    std::string section;
};
