// Resource numbers shared by the resource script and the code that loads them.
#pragma once

// Controls that the code never addresses.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#include "hiscore/resources/runtime_ids.h"
#include "hiscore/resources/editor_ids.h"
#include "hiscore/resources/dialog_ids.h"
