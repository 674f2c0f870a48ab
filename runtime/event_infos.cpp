// What the event editor learns of each condition, action and expression: code, flags, the kinds
// of its parameters and the strings under which their values are asked for (0: the menu text).
#include "resources/resource_ids.h"
#include "runtime/event_tables.h"

namespace {

constexpr uint16_t kNoParameter = 0;
constexpr uint16_t kPlayerParameter = 12;
constexpr uint16_t kPlaceParameter = 16;
constexpr uint16_t kNumberParameter = 22;
constexpr uint16_t kTextParameter = 45;
constexpr uint16_t kExpressionTakesParameter = 1;

constexpr uint16_t kConditionFlags = 0x0220;

} // namespace

const EventInfo conditionInfos[kConditionCount] = {
    {0, kConditionFlags, {kPlayerParameter, kNoParameter}, {0, 0}},
    {1, kConditionFlags, {kNoParameter, kNoParameter}, {0, 0}},
};

const EventInfo actionInfos[kActionCount] = {
    {0, 0, {kPlayerParameter, kNoParameter}, {0, 0}},
    {1, 0, {kNoParameter, kNoParameter}, {0, 0}},
    {2, 0, {kNoParameter, kNoParameter}, {0, 0}},
    {3, 0, {kNoParameter, kNoParameter}, {0, 0}},
    {4, 0, {kNumberParameter, kTextParameter}, {0, 0}},
    {5, 0, {kNumberParameter, kNumberParameter}, {0, 0}},
    {6, 0, {kPlaceParameter, kNoParameter}, {0, 0}},
    {7, 0, {kNumberParameter, kNoParameter}, {0, 0}},
    {8, 0, {kNumberParameter, kNoParameter}, {0, 0}},
    {9, 0, {kNumberParameter, kTextParameter}, {IDS_TITLE_SCORE, IDS_TITLE_NAME}},
};

const EventInfo expressionInfos[kExpressionCount] = {
    {0, 0, {kExpressionTakesParameter, 0}, {0, 0}},
    {1, 0, {kExpressionTakesParameter, 0}, {0, 0}},
    {2, 0, {kNoParameter, 0}, {0, 0}},
    {3, 0, {kNoParameter, 0}, {0, 0}},
};
