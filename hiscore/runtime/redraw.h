// The host asked to draw a run-time object again, after an action or a name entered.
#pragma once

#include "hiscore/host/records.h"

inline void RedrawTable(RunObject* object) {
    object->runHeader->RedrawObject(object, 0, 0);
}

// What the host draws of a hidden object does not change with its table or its place.
inline void RedrawWhileVisible(RunObject* object) {
    if (object->visible == 1) {
        RedrawTable(object);
    }
}
