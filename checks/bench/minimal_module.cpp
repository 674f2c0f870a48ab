// The smallest module the host could load: an entry routine and nothing else, built and linked as
// hiscore.dll is, so that bench_load measures what the module adds to the cost of any DLL.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
