// The module's entry points as the host calls them: each one's ordinal, result and arguments,
// written here once. The module's definitions are checked against these declarations by the
// compiler, exports.def is checked against the list by a test, and whoever plays the host takes
// its function-pointer types from here.
#pragma once

#include <cstdint>

#include <windows.h>

#include "hiscore/host/records.h"

// Every entry point in ordinal order: X(ordinal, result, name, arguments). Every one is __stdcall
// with 32-bit arguments; a 16-bit result is returned zero-extended.
#define HOST_ENTRY_POINTS(X)                                                                       \
    X(2, uint32_t, GetInfos, (uint32_t code))                                                      \
    X(3, void, DefaultOI, (uint32_t, uint32_t))                                                    \
    X(4, void, InitObject, (uint32_t, uint32_t, uint32_t, uint32_t))                               \
    X(5, void, ReinitObject, (uint32_t, uint32_t, uint32_t, uint32_t))                             \
    X(6, uint32_t, LoadObject, (uint32_t, uint32_t, uint32_t, uint32_t))                           \
    X(7, void, UnloadObject, (uint32_t, uint32_t, uint32_t))                                       \
    X(8, void, PutObject, (uint32_t, uint32_t, uint32_t, uint32_t))                                \
    X(9, void, RemoveObject, (uint32_t, uint32_t, uint32_t, uint32_t))                             \
    X(10, int32_t, MakeIcon, (uint32_t, void* destination, uint32_t, uint32_t, uint32_t))          \
    X(11, uint32_t, GetDesc,                                                                       \
      (uint32_t, char* destination, uint32_t, const char* text, uint32_t, uint32_t))               \
    X(12, uint32_t, AppendPopup, (uint32_t, HMENU menu, uint32_t, uint32_t, uint32_t))             \
    X(13, uint32_t, SelectPopup,                                                                   \
      (HostContext * context, uint32_t command, uint32_t, uint32_t, EditStructure * settings,      \
       uint32_t, uint32_t))                                                                        \
    X(14, uint32_t, CreateObject, (HostContext * context, uint32_t, EditStructure * settings))     \
    X(15, uint32_t, ModifyObject,                                                                  \
      (uint32_t, EditStructure * settings, uint32_t, uint32_t, uint32_t mode,                      \
       const ObjectSizeRecord* size))                                                              \
    X(16, uint32_t, RebuildExt, (uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t))      \
    X(17, void, EndModifyObject, (uint32_t, uint32_t, uint32_t))                                   \
    X(18, HCURSOR, GetObjectCursor, (uint32_t, uint32_t, uint32_t, uint32_t))                      \
    X(19, void, GetObjectRect, (uint32_t, RECT * rect, uint32_t, const EditStructure* settings))   \
    X(20, void, EditorDisplay,                                                                     \
      (EditorDrawContext * context, uint32_t, uint32_t, EditStructure * settings,                  \
       const int32_t* place))                                                                      \
    X(21, uint32_t, IsTransparent, (uint32_t, uint32_t, uint32_t, uint32_t, uint32_t))             \
    X(22, void, PrepareToWriteObject, (uint32_t, uint32_t, uint32_t))                              \
    X(23, void, UpdateFileNames, (uint32_t, uint32_t, uint32_t, uint32_t))                         \
    X(25, uint32_t, Initialize, (HostContext * context, uint32_t))                                 \
    X(27, uint32_t, ExportTexts, (uint32_t, uint32_t, uint32_t))                                   \
    X(28, uint32_t, ImportTexts, (uint32_t, uint32_t, uint32_t))                                   \
    X(50, uint32_t, CreateRunObject,                                                               \
      (RunObject * object, EditStructure * settings, CreationRecord * creation))                   \
    X(51, uint32_t, DestroyRunObject, (RunObject * object, uint32_t))                              \
    X(52, uint32_t, HandleRunObject, (RunObject * object))                                         \
    X(53, uint32_t, DisplayRunObject, (RunObject * object))                                        \
    X(56, uint32_t, ReInitRunObject, (RunObject * object))                                         \
    X(57, uint32_t, PauseRunObject, (RunObject * object))                                          \
    X(58, uint32_t, ContinueRunObject, (RunObject * object))                                       \
    X(59, uint32_t, GetRunObjectInfos, (uint32_t, RunObjectInfos * infos))                         \
    X(60, HMENU, GetConditionMenu, (uint32_t, uint32_t, uint32_t))                                 \
    X(61, HMENU, GetActionMenu, (uint32_t, uint32_t, uint32_t))                                    \
    X(62, HMENU, GetExpressionMenu, (uint32_t, uint32_t, uint32_t))                                \
    X(63, uint32_t, GetConditionCodeFromMenu, (uint32_t, uint32_t id))                             \
    X(64, uint32_t, GetActionCodeFromMenu, (uint32_t, uint32_t id))                                \
    X(65, uint32_t, GetExpressionCodeFromMenu, (uint32_t, uint32_t id))                            \
    X(66, uint32_t, GetConditionString, (uint32_t, uint32_t code, char* buffer, uint32_t size))    \
    X(67, uint32_t, GetActionString, (uint32_t, uint32_t code, char* buffer, uint32_t size))       \
    X(68, uint32_t, GetExpressionString, (uint32_t, uint32_t code, char* buffer, uint32_t size))   \
    X(69, uint32_t, InitParameter, (uint32_t, uint32_t, uint32_t))                                 \
    X(70, uint32_t, EditParameter, (uint32_t, uint32_t, uint32_t))                                 \
    X(71, uint32_t, GetParameterString, (uint32_t, uint32_t, uint32_t, uint32_t))                  \
    X(72, uint32_t, GetConditionTitle,                                                             \
      (uint32_t, uint32_t code, uint32_t parameter, char* buffer, uint32_t size))                  \
    X(73, uint32_t, GetActionTitle,                                                                \
      (uint32_t, uint32_t code, uint32_t parameter, char* buffer, uint32_t size))                  \
    X(74, uint32_t, GetExpressionTitle, (uint32_t, uint32_t code, char* buffer, uint32_t size))    \
    X(75, const EventInfo*, GetConditionInfos, (uint32_t, uint32_t code))                          \
    X(76, const EventInfo*, GetActionInfos, (uint32_t, uint32_t code))                             \
    X(77, const EventInfo*, GetExpressionInfos, (uint32_t, uint32_t code))                         \
    X(78, uint32_t, UpdateEditStructure, (uint32_t, uint32_t))                                     \
    X(80, uint32_t, GetRunObjectDataSize, (uint32_t, uint32_t))

// Turns one row into a prototype and leaves the ordinal unused. The arguments arrive in their own
// parentheses, so the commas inside do not split them into macro arguments, and are pasted as the
// parameter list: row 52 becomes extern "C" uint32_t __stdcall HandleRunObject (RunObject *
// object). A result type, which has no parentheses, must hold no bare comma. Under __stdcall on
// 32-bit x86 the called function removes its arguments from the stack, so the unnamed ones count
// too: SelectPopup has seven and removes 28 bytes. Dropping one would leave the caller's stack
// pointer wrong after the call.
#define HOST_ENTRY_DECLARATION(ordinal, result, name, arguments)                                   \
    extern "C" result __stdcall name arguments;
// Has to stand at global scope and before namespace entry, whose bindings and aliases look the
// functions up as ::name. The list gets the macro's bare name and expands it once per row; the
// semicolon comes from the macro, since the rows have no separator. The ordinals are written out,
// not counted: they jump, for example, from 23 to 25 and from 28 to 50, so a new row brings its
// own number and the others keep theirs. A definition that follows this header keeps the C linkage
// given here even when it does not repeat extern "C".
HOST_ENTRY_POINTS(HOST_ENTRY_DECLARATION)
#undef HOST_ENTRY_DECLARATION

// The routines in the tables that GetRunObjectInfos hands out.
using ConditionRoutine = uint32_t(__stdcall*)(RunObject* object, uint32_t first, uint32_t second);
using ActionRoutine = uint32_t(__stdcall*)(RunObject* object, uint32_t first, uint32_t second);
using ExpressionRoutine = uint32_t(__stdcall*)(RunObject* object, uint32_t parameter);

// For whoever binds the module at run time: each entry point's ordinal (entry::kName), and its
// tag (entry::Name), which carries the ordinal with the type of the address found there, so that a
// binding names the entry point once (Get<entry::SelectPopup>()) and cannot pair the two wrongly.
namespace entry {

// Turns one row into a constant and an empty tag type and leaves the result and arguments unused,
// since the function's own type carries both. Row 13 gives kSelectPopup = 13 and a struct
// SelectPopup whose kOrdinal is 13 and whose Type is the pointer type of the seven-argument
// function, __stdcall included. The leading :: is needed: inside the struct the plain name means
// the struct itself, so &name would not reach the function. decltype does not evaluate its
// operand, so a program that only loads the module can use the tags without linking the functions
// in.
#define HOST_ENTRY_BINDING(ordinal, result, name, arguments)                                       \
    constexpr uint16_t k##name = ordinal;                                                          \
    struct name {                                                                                  \
        static constexpr uint16_t kOrdinal = ordinal;                                              \
        using Type = decltype(&::name);                                                            \
    };
// Runs inside namespace entry, where a struct may share its name with the global function it
// describes. From here on, the plain name means the tag, so the aliases below write
// &::HandleRunObject, not &HandleRunObject. An alias follows the one row it names: EventMenu is
// GetConditionMenu's type and also fits GetActionMenu and GetExpressionMenu only while the three
// rows agree, so change such rows together. ObjectOnly fits rows 52, 53 and 56 to 58, but not
// DestroyRunObject, which takes a second argument. A new row must not take an alias's name, such
// as Action, or the two clash.
HOST_ENTRY_POINTS(HOST_ENTRY_BINDING)
#undef HOST_ENTRY_BINDING

// Shapes that several entry points share.
using ObjectOnly = decltype(&::HandleRunObject);
using EventMenu = decltype(&::GetConditionMenu);
using CodeFromMenu = decltype(&::GetConditionCodeFromMenu);
using EventString = decltype(&::GetConditionString);
using EventInfos = decltype(&::GetConditionInfos);
// Conditions' and actions' titles name a parameter; an expression's has none.
using EventTitle = decltype(&::GetConditionTitle);
using ExpressionTitle = decltype(&::GetExpressionTitle);

using Condition = ConditionRoutine;
using Action = ActionRoutine;
using Expression = ExpressionRoutine;

} // namespace entry
