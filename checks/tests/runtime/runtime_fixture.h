// A host session with one live object of the module, and the event routines as the host finds
// them through GetRunObjectInfos.
#pragma once

#include <string>
#include <vector>

#include "checks/tests/support/module_fixture.h"

inline uint32_t Address(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

class RuntimeTest : public ModuleTest {
  protected:
    // Default entries 1..20 named E1..E20, scored as given (the rest 0).
    void SetDefaults(int count, std::vector<uint32_t> scores = {}, uint16_t options = 0) {
        host.settings->count = static_cast<int16_t>(count);
        host.settings->options = options;
        for (int slot = 0; slot < kTableSize; ++slot) {
            std::snprintf(host.settings->defaultNames[slot], kNameBytes, "E%d", slot + 1);
            host.settings->defaultScores[slot] =
                slot < static_cast<int>(scores.size()) ? scores[slot] : 0;
        }
    }
    // A live object made from the settings as they stand, the record of its creation cleared.
    RunObject* MakeObject() {
        RunObject* object = host.NewObject();
        EXPECT_EQ(Create(object), 0u);
        ClearRecordedCalls();
        return object;
    }
    RunObject* CreateObject(int count, std::vector<uint32_t> scores = {}, uint16_t options = 0) {
        SetDefaults(count, std::move(scores), options);
        return MakeObject();
    }

    RunObjectInfos Infos() {
        RunObjectInfos infos{};
        EXPECT_EQ(module.Get<entry::GetRunObjectInfos>()(0, &infos), 1u);
        return infos;
    }
    uint32_t Condition(int code, RunObject* object, uint32_t a = 0, uint32_t b = 0) {
        return static_cast<const entry::Condition*>(Infos().conditionRoutines)[code](object, a, b);
    }
    uint32_t Action(int code, RunObject* object, uint32_t a = 0, uint32_t b = 0) {
        return static_cast<const entry::Action*>(Infos().actionRoutines)[code](object, a, b);
    }
    uint32_t Expression(int code, RunObject* object, uint32_t parameter = 0) {
        return static_cast<const entry::Expression*>(Infos().expressionRoutines)[code](object,
                                                                                       parameter);
    }
    uint32_t Handle(RunObject* object) { return module.Get<entry::HandleRunObject>()(object); }
    uint32_t Display(RunObject* object) { return module.Get<entry::DisplayRunObject>()(object); }

    // The shown part of the table as the expressions give it, "name=score" each.
    std::vector<std::string> Shown(RunObject* object) {
        std::vector<std::string> entries;
        for (int position = 1; position <= object->count; ++position) {
            const char* name = reinterpret_cast<const char*>(Expression(1, object, position));
            entries.push_back(std::string(name) + "=" +
                              std::to_string(Expression(0, object, position)));
        }
        ClearRecordedCalls();
        return entries;
    }

    size_t CallsNamed(const char* name) { return RecordedCalls(name).size(); }
};
