// Resource numbers shared by the resource script and the code that loads them.
#pragma once

// Controls that the code never addresses.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#include "resources/runtime_ids.h"
#include "resources/editor_ids.h"
#include "resources/dialog_ids.h"
