// Entry points that the host calls, declared with their ordinals in hiscore/host/entry_points.h, so
// that the compiler holds every definition to its declaration.
#pragma once

#include "hiscore/host/entry_points.h"

#define HISCORE_EXPORT extern "C"
