// Driving the dialogs that a modal entry point opens: the driver runs on a thread of its own
// while the caller's thread runs the entry point.
#pragma once

#include <functional>

#include <windows.h>

#include "hiscore/win32/owned.h"

// When the driver returns, any dialog of the caller's thread that it left open is ended, so that
// a failed step cannot hang the test.
class DialogDriver {
  public:
    explicit DialogDriver(std::function<void(DWORD uiThread)> driver);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

  private:
    UniqueHandle<HANDLE, CloseHandle> thread_;
    std::function<void(DWORD)> driver_;
    DWORD uiThread_;
    static DWORD WINAPI Run(LPVOID self);
};

// Ends every dialog box of the thread, innermost first, as its Cancel (or OK) button would.
void EndDialogsOfThread(DWORD threadId);
