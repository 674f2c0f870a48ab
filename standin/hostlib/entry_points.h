// The module's entry points as the host sees them: the ordinal each is exported at and the shape
// the host calls it with, and the shapes of the event routines GetRunObjectInfos hands out.
#pragma once

#include <cstdint>

#include <windows.h>

#include "host/records.h"

// Every entry point the host may call, in ordinal order: X(name, ordinal).
#define HOST_ENTRY_POINTS(X)                                                                       \
    X(GetInfos, 2)                                                                                 \
    X(DefaultOI, 3)                                                                                \
    X(InitObject, 4)                                                                               \
    X(ReinitObject, 5)                                                                             \
    X(LoadObject, 6)                                                                               \
    X(UnloadObject, 7)                                                                             \
    X(PutObject, 8)                                                                                \
    X(RemoveObject, 9)                                                                             \
    X(MakeIcon, 10)                                                                                \
    X(GetDesc, 11)                                                                                 \
    X(AppendPopup, 12)                                                                             \
    X(SelectPopup, 13)                                                                             \
    X(CreateObject, 14)                                                                            \
    X(ModifyObject, 15)                                                                            \
    X(RebuildExt, 16)                                                                              \
    X(EndModifyObject, 17)                                                                         \
    X(GetObjectCursor, 18)                                                                         \
    X(GetObjectRect, 19)                                                                           \
    X(EditorDisplay, 20)                                                                           \
    X(IsTransparent, 21)                                                                           \
    X(PrepareToWriteObject, 22)                                                                    \
    X(UpdateFileNames, 23)                                                                         \
    X(Initialize, 25)                                                                              \
    X(ExportTexts, 27)                                                                             \
    X(ImportTexts, 28)                                                                             \
    X(CreateRunObject, 50)                                                                         \
    X(DestroyRunObject, 51)                                                                        \
    X(HandleRunObject, 52)                                                                         \
    X(DisplayRunObject, 53)                                                                        \
    X(ReInitRunObject, 56)                                                                         \
    X(PauseRunObject, 57)                                                                          \
    X(ContinueRunObject, 58)                                                                       \
    X(GetRunObjectInfos, 59)                                                                       \
    X(GetConditionMenu, 60)                                                                        \
    X(GetActionMenu, 61)                                                                           \
    X(GetExpressionMenu, 62)                                                                       \
    X(GetConditionCodeFromMenu, 63)                                                                \
    X(GetActionCodeFromMenu, 64)                                                                   \
    X(GetExpressionCodeFromMenu, 65)                                                               \
    X(GetConditionString, 66)                                                                      \
    X(GetActionString, 67)                                                                         \
    X(GetExpressionString, 68)                                                                     \
    X(InitParameter, 69)                                                                           \
    X(EditParameter, 70)                                                                           \
    X(GetParameterString, 71)                                                                      \
    X(GetConditionTitle, 72)                                                                       \
    X(GetActionTitle, 73)                                                                          \
    X(GetExpressionTitle, 74)                                                                      \
    X(GetConditionInfos, 75)                                                                       \
    X(GetActionInfos, 76)                                                                          \
    X(GetExpressionInfos, 77)                                                                      \
    X(UpdateEditStructure, 78)                                                                     \
    X(GetRunObjectDataSize, 80)

namespace entry {

// Turns one table row into a typed constant: X(GetActionMenu, 61) becomes kGetActionMenu = 61. The
// k prefix keeps the ordinal apart from the function type of the same plain name, so both can live
// in this namespace. A caller names the two together, as in
// Get<entry::EventMenu>(entry::kGetActionMenu), and nothing here ties them to each other. A wrong
// pairing still compiles, and on 32-bit x86, where a __stdcall callee removes its own arguments, a
// wrong argument count leaves the stack unbalanced.
#define HOST_ENTRY_ORDINAL(name, ordinal) constexpr uint16_t k##name = ordinal;
// Expands the whole table, so a new entry point needs only a new row to get its constant. Ordinals
// are written out and not counted because the sequence has gaps, such as 24, 26 and 29 to 49. A
// repeated name fails to compile, but a repeated ordinal does not and would make two names reach
// the same export. Only the helper macro is undefined afterwards; the table stays defined, so that
// other code can expand it with a macro of its own.
HOST_ENTRY_POINTS(HOST_ENTRY_ORDINAL)
#undef HOST_ENTRY_ORDINAL

// The editor's entry points.
using GetInfos = uint32_t(__stdcall*)(uint32_t);
using DefaultOI = void(__stdcall*)(uint32_t, uint32_t);
using InitObject = void(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t);
using ReinitObject = void(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t);
using LoadObject = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t);
using UnloadObject = void(__stdcall*)(uint32_t, uint32_t, uint32_t);
using PutObject = void(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t);
using RemoveObject = void(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t);
using MakeIcon = int32_t(__stdcall*)(uint32_t, void*, uint32_t, uint32_t, uint32_t);
using GetDesc = uint32_t(__stdcall*)(uint32_t, char*, uint32_t, const char*, uint32_t, uint32_t);
using AppendPopup = uint32_t(__stdcall*)(uint32_t, HMENU, uint32_t, uint32_t, uint32_t);
using SelectPopup = uint32_t(__stdcall*)(HostContext*, uint32_t, uint32_t, uint32_t, EditStructure*,
                                         uint32_t, uint32_t);
using CreateObject = uint32_t(__stdcall*)(HostContext*, uint32_t, EditStructure*);
using ModifyObject = uint32_t(__stdcall*)(uint32_t, EditStructure*, uint32_t, uint32_t, uint32_t,
                                          const ObjectSizeRecord*);
using RebuildExt = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using EndModifyObject = void(__stdcall*)(uint32_t, uint32_t, uint32_t);
using GetObjectCursor = HCURSOR(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t);
using GetObjectRect = void(__stdcall*)(uint32_t, RECT*, uint32_t, EditStructure*);
using EditorDisplay = void(__stdcall*)(EditorDrawContext*, uint32_t, uint32_t, EditStructure*,
                                       const int32_t*);
using IsTransparent = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using PrepareToWriteObject = void(__stdcall*)(uint32_t, uint32_t, uint32_t);
using UpdateFileNames = void(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t);
using Initialize = uint32_t(__stdcall*)(HostContext*, uint32_t);
using ExportTexts = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t);
using ImportTexts = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t);

// The run-time entry points. HandleRunObject, DisplayRunObject, ReInitRunObject, PauseRunObject
// and ContinueRunObject all take the object alone.
using GetRunObjectDataSize = uint32_t(__stdcall*)(uint32_t, uint32_t);
using CreateRunObject = uint32_t(__stdcall*)(RunObject*, EditStructure*, CreationRecord*);
using DestroyRunObject = uint32_t(__stdcall*)(RunObject*, uint32_t);
using ObjectOnly = uint32_t(__stdcall*)(RunObject*);
using GetRunObjectInfos = uint32_t(__stdcall*)(uint32_t, RunObjectInfos*);

// The event entry points, one shape for each family's three (conditions, actions, expressions).
using EventMenu = HMENU(__stdcall*)(uint32_t, uint32_t, uint32_t);
using CodeFromMenu = uint32_t(__stdcall*)(uint32_t, uint32_t);
using EventString = uint32_t(__stdcall*)(uint32_t, uint32_t, char*, uint32_t);
using EventInfos = const EventInfo*(__stdcall*)(uint32_t, uint32_t);
// Conditions' and actions' titles name a parameter; an expression's has none.
using EventTitle = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t, char*, uint32_t);
using ExpressionTitle = uint32_t(__stdcall*)(uint32_t, uint32_t, char*, uint32_t);
using InitParameter = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t);
using EditParameter = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t);
using GetParameterString = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t);
using UpdateEditStructure = uint32_t(__stdcall*)(uint32_t, uint32_t);

// The routines in the tables GetRunObjectInfos hands out.
using Condition = uint32_t(__stdcall*)(RunObject*, uint32_t, uint32_t);
using Action = uint32_t(__stdcall*)(RunObject*, uint32_t, uint32_t);
using Expression = uint32_t(__stdcall*)(RunObject*, uint32_t);

} // namespace entry
