// The module as the host sees it: a DLL whose entry points are found by ordinal, and the routine
// tables that GetRunObjectInfos hands out. Nothing here reaches into the module's code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standin/hostlib/host_session.h"

// Every entry point the host may call, with the ordinal it is exported at.
struct EntryPointName {
    uint16_t ordinal;
    const char* name;
};
const std::vector<EntryPointName>& KnownEntryPoints();
const char* EntryPointNameOf(uint16_t ordinal);

namespace ordinal {
constexpr uint16_t kGetInfos = 2;
constexpr uint16_t kMakeIcon = 10;
constexpr uint16_t kGetDesc = 11;
constexpr uint16_t kAppendPopup = 12;
constexpr uint16_t kSelectPopup = 13;
constexpr uint16_t kCreateObject = 14;
constexpr uint16_t kModifyObject = 15;
constexpr uint16_t kGetObjectCursor = 18;
constexpr uint16_t kGetObjectRect = 19;
constexpr uint16_t kEditorDisplay = 20;
constexpr uint16_t kGetConditionMenu = 60;
constexpr uint16_t kGetActionMenu = 61;
constexpr uint16_t kGetExpressionMenu = 62;
constexpr uint16_t kGetConditionCodeFromMenu = 63;
constexpr uint16_t kGetActionCodeFromMenu = 64;
constexpr uint16_t kGetExpressionCodeFromMenu = 65;
constexpr uint16_t kGetConditionString = 66;
constexpr uint16_t kGetActionString = 67;
constexpr uint16_t kGetExpressionString = 68;
constexpr uint16_t kGetConditionTitle = 72;
constexpr uint16_t kGetActionTitle = 73;
constexpr uint16_t kGetExpressionTitle = 74;
constexpr uint16_t kGetConditionInfos = 75;
constexpr uint16_t kGetActionInfos = 76;
constexpr uint16_t kGetExpressionInfos = 77;
} // namespace ordinal

// The host's calling shapes for the entry points beyond the object's life.
namespace call {
using HandleRunObject = uint32_t(__stdcall*)(RunObject*);
using DisplayRunObject = uint32_t(__stdcall*)(RunObject*);
using GetRunObjectInfos = uint32_t(__stdcall*)(uint32_t, RunObjectInfos*);
using Condition = uint32_t(__stdcall*)(RunObject*, uint32_t, uint32_t);
using Action = uint32_t(__stdcall*)(RunObject*, uint32_t, uint32_t);
using Expression = uint32_t(__stdcall*)(RunObject*, uint32_t);

using CreateObject = uint32_t(__stdcall*)(HostContext*, uint32_t, EditStructure*);
using SelectPopup = uint32_t(__stdcall*)(HostContext*, uint32_t, uint32_t, uint32_t, EditStructure*,
                                         uint32_t, uint32_t);
using AppendPopup = uint32_t(__stdcall*)(uint32_t, HMENU, uint32_t, uint32_t, uint32_t);
using GetObjectRect = void(__stdcall*)(uint32_t, RECT*, uint32_t, EditStructure*);
using ModifyObject = uint32_t(__stdcall*)(uint32_t, EditStructure*, uint32_t, uint32_t, uint32_t,
                                          void*);
using MakeIcon = uint32_t(__stdcall*)(uint32_t, void*, uint32_t, uint32_t, uint32_t);
using GetObjectCursor = HCURSOR(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t);
using GetDesc = uint32_t(__stdcall*)(uint32_t, char*, uint32_t, const char*, uint32_t, uint32_t);
using GetInfos = uint32_t(__stdcall*)(uint32_t);
using EditorDisplay = void(__stdcall*)(EditorDrawContext*, uint32_t, uint32_t, EditStructure*,
                                       const int32_t*);

using GetMenu = HMENU(__stdcall*)(uint32_t, uint32_t, uint32_t);
using CodeFromMenu = uint32_t(__stdcall*)(uint32_t, uint32_t);
using GetEventInfos = const EventInfo*(__stdcall*)(uint32_t, uint32_t);
using GetTitle = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t, char*, uint32_t);
using GetExpressionTitle = uint32_t(__stdcall*)(uint32_t, uint32_t, char*, uint32_t);
using GetString = uint32_t(__stdcall*)(uint32_t, uint32_t, char*, uint32_t);
} // namespace call

// The three families of events, as GetRunObjectInfos lists them.
enum class Family { Condition, Action, Expression };

class ModuleBinding {
  public:
    bool Load(const std::string& path);
    bool Loaded() const { return module_.Loaded(); }
    const std::string& Path() const { return path_; }

    bool Has(uint16_t ordinal) const { return module_.Entry(ordinal) != nullptr; }
    template <typename Signature> Signature Get(uint16_t ordinal) const {
        return module_.Get<Signature>(ordinal);
    }
    // "the module does not export HandleRunObject (ordinal 52)"
    static std::string MissingText(uint16_t ordinal);
    std::vector<EntryPointName> Present() const;
    std::vector<EntryPointName> Missing() const;

    // GetRunObjectInfos, asked once; false when the module has no events to offer.
    bool Routines();
    const RunObjectInfos& Infos() const { return infos_; }
    int Count(Family family) const;
    // The routine of a code, or null when the code is outside the family's table.
    call::Condition Condition(int code) const;
    call::Action Action(int code) const;
    call::Expression Expression(int code) const;

  private:
    LoadedModule module_;
    std::string path_;
    bool asked_ = false;
    bool haveRoutines_ = false;
    RunObjectInfos infos_{};
};
