/*
 * Records the DLL's own handle at process attach, for later resource and dialog calls.
 */
#include "hiscore/module/module_instance.h"

HINSTANCE moduleInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        moduleInstance = instance;
    }
    return TRUE;
}
