// The conditions, actions and expressions that the game's events use: what the event editor
// reads of each, and the routines that the runtime calls, both in the order of their codes.
#pragma once

#include <cstdint>

#include "hiscore/host/entry_points.h"
#include "hiscore/host/numbers.h"
#include "hiscore/host/records.h"

constexpr int kConditionCount = 2;
constexpr int kActionCount = 10;
constexpr int kExpressionCount = 4;

extern const EventInfo conditionInfos[kConditionCount];
extern const EventInfo actionInfos[kActionCount];
extern const EventInfo expressionInfos[kExpressionCount];

extern const ConditionRoutine conditionRoutines[kConditionCount];
extern const ActionRoutine actionRoutines[kActionCount];
extern const ExpressionRoutine expressionRoutines[kExpressionCount];
