#pragma once

#include <windows.h>

// Serves every resource that the module loads and the module's file name.
extern HINSTANCE moduleInstance;

// The DLL entry routine: keeps the instance handle when the process attaches the module.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
