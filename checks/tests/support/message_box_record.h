// The message boxes that the module itself shows, with the arguments it passed, seen through its
// import table; each box still opens, for whoever answers it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <windows.h>

#include "checks/tests/support/import_patch.h"

struct ShownMessageBox {
    HWND owner;
    std::string text;
    bool nullCaption;
    UINT flags;
};

class MessageBoxRecord {
  public:
    explicit MessageBoxRecord(HMODULE module)
        : patch_(module, "USER32.dll", "MessageBoxA", reinterpret_cast<void*>(&Recording)) {
        const std::lock_guard<std::mutex> guard(State().lock);
        State().original = reinterpret_cast<decltype(&MessageBoxA)>(patch_.Original());
        State().shown.clear();
    }
    bool Applied() const { return patch_.Applied(); }
    std::vector<ShownMessageBox> Shown() const {
        const std::lock_guard<std::mutex> guard(State().lock);
        return State().shown;
    }

  private:
    struct Shared {
        std::mutex lock;
        decltype(&MessageBoxA) original = nullptr;
        std::vector<ShownMessageBox> shown;
    };
    static Shared& State() {
        static Shared shared;
        return shared;
    }
    static int WINAPI Recording(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
        decltype(&MessageBoxA) original = nullptr;
        {
            const std::lock_guard<std::mutex> guard(State().lock);
            State().shown.push_back(
                {owner, text != nullptr ? text : "<null>", caption == nullptr, flags});
            original = State().original;
        }
        return original(owner, text, caption, flags);
    }

    ImportPatch patch_;
};
