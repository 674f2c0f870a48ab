#include "hiscore/editor/help.h"

#include "hiscore/editor/dialog_params.h"
#include "hiscore/module/module_instance.h"

namespace {

constexpr int kMessageBytes = 128;

} // namespace

void ShowDialogHelp(HWND, const DialogParams& params) {
    // One byte more than the name may take, so that a cut name still ends with its zero.
    char fileName[MAX_PATH + 1] = {};
    GetModuleFileNameA(moduleInstance, fileName, MAX_PATH);
    params.context->ShowHelp(fileName, 1, 1);
}

void ShowModuleMessage(HWND dialog, int messageId) {
    char text[kMessageBytes] = {};
    LoadStringA(moduleInstance, static_cast<UINT>(messageId), text, kMessageBytes);
    MessageBoxA(dialog, text, nullptr, MB_OK);
}
