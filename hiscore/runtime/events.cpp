// The conditions, actions and expressions of the object, and the record that tells the host
// where their routines are.
#include <cstring>

#include "hiscore/host/numbers.h"
#include "hiscore/module/exports.h"
#include "hiscore/resources/resource_ids.h"
#include "hiscore/runtime/event_tables.h"
#include "hiscore/runtime/name_entry.h"
#include "hiscore/runtime/players.h"
#include "hiscore/runtime/redraw.h"
#include "hiscore/table/shared_table.h"

namespace {

// The titles under which the editor asks for the score and the name of "Insert a hiscore".
constexpr uint16_t kInsertScoreTitle = IDS_TITLE_SCORE;
constexpr uint16_t kInsertNameTitle = IDS_TITLE_NAME;

// What a name expression gives for a position that is not shown. Nothing writes it.
const char emptyText[1] = "";

// The last score of each player that "Has player a hiscore?" answered yes for, shared by every
// object of the loaded module. Zero when the module is loaded; nothing resets it afterwards.
uint32_t reportedScores[kPlayerCount];

int16_t LowHalf(uint32_t value) {
    return static_cast<int16_t>(value & 0xffff);
}

uint32_t __stdcall PlayerHasHiscore(RunObject* object, uint32_t playerArgument, uint32_t) {
    // Only four players have a score slot and a memory of what was reported.
    const int index = PlayerSlotOf(playerArgument);
    if (index < 0) {
        return 0;
    }
    const uint32_t score = ApplicationOf(object->runHeader)->playerScores[index];
    if (!sharedTable.Qualifies(object, score)) {
        return 0;
    }
    if (reportedScores[index] == score) {
        return 0;
    }
    reportedScores[index] = score;
    return 1;
}

uint32_t __stdcall IsTableVisible(RunObject* object, uint32_t, uint32_t) {
    return object->visible == 1 ? 1 : 0;
}

uint32_t __stdcall HideTable(RunObject* object, uint32_t, uint32_t) {
    object->visible = 0;
    RedrawTable(object);
    return 0;
}

uint32_t __stdcall ShowTable(RunObject* object, uint32_t, uint32_t) {
    object->visible = 1;
    RedrawTable(object);
    return 0;
}

uint32_t __stdcall ResetHiscores(RunObject* object, uint32_t, uint32_t) {
    sharedTable.Reset(object);
    RedrawTable(object);
    return 0;
}

uint32_t __stdcall ChangeEntryName(RunObject* object, uint32_t position, uint32_t name) {
    if (sharedTable.SetName(object, static_cast<int32_t>(position),
                            reinterpret_cast<const char*>(name))) {
        RedrawTable(object);
    }
    return 0;
}

uint32_t __stdcall ChangeEntryScore(RunObject* object, uint32_t position, uint32_t value) {
    if (sharedTable.SetScore(object, static_cast<int32_t>(position), value)) {
        RedrawTable(object);
    }
    return 0;
}

uint32_t __stdcall SetTablePosition(RunObject* object, uint32_t place, uint32_t) {
    object->x = LowHalf(place >> 16);
    object->y = LowHalf(place);
    RedrawWhileVisible(object);
    return 0;
}

uint32_t __stdcall SetTableX(RunObject* object, uint32_t value, uint32_t) {
    object->x = LowHalf(value);
    RedrawWhileVisible(object);
    return 0;
}

uint32_t __stdcall SetTableY(RunObject* object, uint32_t value, uint32_t) {
    object->y = LowHalf(value);
    RedrawWhileVisible(object);
    return 0;
}

uint32_t __stdcall InsertHiscore(RunObject* object, uint32_t score, uint32_t name) {
    const char* text = reinterpret_cast<const char*>(name);
    if (text != nullptr && sharedTable.Insert(object, score, text)) {
        RedrawWhileVisible(object);
    }
    return 0;
}

int32_t PositionParameter(RunObject* object, uint32_t parameter) {
    return object->runHeader->GetParameter(object, 0, parameter);
}

uint32_t __stdcall HiscoreValue(RunObject* object, uint32_t parameter) {
    return sharedTable.Score(object, PositionParameter(object, parameter));
}

uint32_t __stdcall HiscoreName(RunObject* object, uint32_t parameter) {
    const int32_t position = PositionParameter(object, parameter);
    object->hostFlags |= kTextResultFlag;
    const char* name = sharedTable.Name(object, position);
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name != nullptr ? name : emptyText));
}

uint32_t __stdcall TableX(RunObject* object, uint32_t) {
    return static_cast<uint32_t>(static_cast<int32_t>(object->x));
}

uint32_t __stdcall TableY(RunObject* object, uint32_t) {
    return static_cast<uint32_t>(static_cast<int32_t>(object->y));
}

} // namespace

const EventInfo conditionInfos[kConditionCount] = {
    {0, kConditionFlags, {kPlayerParameter, 0}, {0, 0}},
    {1, kConditionFlags, {0, 0}, {0, 0}},
};

const EventInfo actionInfos[kActionCount] = {
    {0, 0, {kPlayerParameter, 0}, {0, 0}},
    {1, 0, {0, 0}, {0, 0}},
    {2, 0, {0, 0}, {0, 0}},
    {3, 0, {0, 0}, {0, 0}},
    {4, 0, {kNumberParameter, kTextParameter}, {0, 0}},
    {5, 0, {kNumberParameter, kNumberParameter}, {0, 0}},
    {6, 0, {kPlaceParameter, 0}, {0, 0}},
    {7, 0, {kNumberParameter, 0}, {0, 0}},
    {8, 0, {kNumberParameter, 0}, {0, 0}},
    {9, 0, {kNumberParameter, kTextParameter}, {kInsertScoreTitle, kInsertNameTitle}},
};

// Word 2 of an expression says whether it takes its one parameter.
const EventInfo expressionInfos[kExpressionCount] = {
    {0, 0, {1, 0}, {0, 0}},
    {1, 0, {1, 0}, {0, 0}},
    {2, 0, {0, 0}, {0, 0}},
    {3, 0, {0, 0}, {0, 0}},
};

const ConditionRoutine conditionRoutines[kConditionCount] = {PlayerHasHiscore, IsTableVisible};

const ActionRoutine actionRoutines[kActionCount] = {
    AskPlayerName,    HideTable,        ShowTable, ResetHiscores, ChangeEntryName,
    ChangeEntryScore, SetTablePosition, SetTableX, SetTableY,     InsertHiscore,
};

const ExpressionRoutine expressionRoutines[kExpressionCount] = {HiscoreValue, HiscoreName, TableX,
                                                                TableY};

HISCORE_EXPORT uint32_t __stdcall GetRunObjectInfos(uint32_t, RunObjectInfos* infos) {
    infos->conditionRoutines = conditionRoutines;
    infos->actionRoutines = actionRoutines;
    infos->expressionRoutines = expressionRoutines;
    infos->conditionCount = kConditionCount;
    infos->actionCount = kActionCount;
    infos->expressionCount = kExpressionCount;
    infos->editStructureSize = sizeof(EditStructure);
    infos->objectFlags = kRunObjectFlags;
    // Bytes 22 and 23 are the host's.
    infos->value24 = kRunObjectValue24;
    infos->identifier = kObjectIdentifier;
    infos->value30 = 0;
    return 1;
}
