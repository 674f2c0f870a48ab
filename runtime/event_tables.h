#pragma once
#include "host/records.h"
constexpr int kConditionCount = 2; constexpr int kActionCount = 10; constexpr int kExpressionCount = 4;
extern const EventInfo conditionInfos[kConditionCount];
extern const EventInfo actionInfos[kActionCount];
extern const EventInfo expressionInfos[kExpressionCount];
