#include "editor/help.h"

#include "module/module_instance.h"

void ShowModuleHelp(const HostContext* context) {
    // One byte more than the name may take, so that a cut name still ends with its zero.
    char fileName[MAX_PATH + 1] = {};
    GetModuleFileNameA(moduleInstance, fileName, MAX_PATH);
    context->ShowHelp(fileName, 1, 1);
}
