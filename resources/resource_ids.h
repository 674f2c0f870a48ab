// Resource numbers shared by the resource script and the code that loads them.
#pragma once

#include "resources/runtime_ids.h"
#include "resources/editor_ids.h"
#include "resources/dialog_ids.h"
