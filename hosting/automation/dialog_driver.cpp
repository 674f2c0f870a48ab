/*
 * Runs a driver callback on a second thread while the thread that built the object is free to sit
 * in a modal loop, then ends the dialogs still open on that thread. The constructor starts the
 * second thread, Run calls the callback and after it EndDialogsOfThread, and the destructor waits
 * for Run to finish, for a bounded time.
 */
#include "hosting/automation/dialog_driver.h"

#include <vector>

#include "hosting/automation/window_waits.h"

namespace {

BOOL CALLBACK CollectDialog(HWND window, LPARAM data) {
    if (IsWindowVisible(window) && ClassOf(window) == "#32770") {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    }
    return TRUE;
}

} // namespace

void EndDialogsOfThread(DWORD threadId) {
    // A dialog still open after its wait is picked again in a later round; the 16 rounds bound
    // that.
    for (int guard = 0; guard < 16; ++guard) {
        HWND dialog = FindWindowOf(threadId, [](HWND w) { return ClassOf(w) == "#32770"; });
        if (dialog == nullptr) {
            return;
        }
        // The innermost dialog is the enabled one; its owners are disabled under it.
        std::vector<HWND> open;
        EnumThreadWindows(threadId, CollectDialog, reinterpret_cast<LPARAM>(&open));
        for (HWND w : open) {
            if (IsWindowEnabled(w)) {
                dialog = w;
            }
        }
        const WPARAM command = GetDlgItem(dialog, IDCANCEL) != nullptr ? IDCANCEL : IDOK;
        PostMessageA(dialog, WM_COMMAND, command, 0);
        WaitForWindowGone(dialog);
    }
}

DialogDriver::DialogDriver(std::function<void(DWORD)> driver)
    : driver_(std::move(driver)), uiThread_(GetCurrentThreadId()) {
    // Started last: Run reads driver_ and uiThread_, so both must be set by then.
    thread_.reset(CreateThread(nullptr, 0, Run, this, 0, nullptr));
}

DialogDriver::~DialogDriver() {
    // The caller's modal loop has ended by now; the thread may still be finishing its checks.
    WaitForSingleObject(thread_.get(), kWindowWait * 3);
}

DWORD WINAPI DialogDriver::Run(LPVOID self) {
    DialogDriver* driver = static_cast<DialogDriver*>(self);
    driver->driver_(driver->uiThread_);
    EndDialogsOfThread(driver->uiThread_);
    return 0;
}
