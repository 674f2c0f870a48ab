// The conditions, actions and expressions that the game's events use: what the event editor
// reads of each, and the routines that the runtime calls, both in the order of their codes.
#pragma once

#include <cstdint>

#include "host/records.h"

constexpr int kConditionCount = 2;
constexpr int kActionCount = 10;
constexpr int kExpressionCount = 4;

// Parameter kinds of an EventInfo entry.
constexpr uint16_t kPlayerParameter = 12;
constexpr uint16_t kPlaceParameter = 16;
constexpr uint16_t kNumberParameter = 22;
constexpr uint16_t kTextParameter = 45;

using ConditionRoutine = uint32_t(__stdcall*)(RunObject* object, uint32_t first, uint32_t second);
using ActionRoutine = uint32_t(__stdcall*)(RunObject* object, uint32_t first, uint32_t second);
using ExpressionRoutine = uint32_t(__stdcall*)(RunObject* object, uint32_t parameter);

extern const EventInfo conditionInfos[kConditionCount];
extern const EventInfo actionInfos[kActionCount];
extern const EventInfo expressionInfos[kExpressionCount];

extern const ConditionRoutine conditionRoutines[kConditionCount];
extern const ActionRoutine actionRoutines[kActionCount];
extern const ExpressionRoutine expressionRoutines[kExpressionCount];
