#pragma once

#include <windows.h>

// Serves every resource that the module loads and the module's file name.
extern HINSTANCE moduleInstance;
