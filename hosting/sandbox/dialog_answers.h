// The dialogs that a step opens through the module, answered from a thread of their own as a
// person would while the step's entry point runs: the players' name dialogs from a queue of
// names, the setup dialog with one of its buttons.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include <windows.h>

#include "hosting/sandbox/log.h"

// How a setup dialog's button is pressed: true once the dialog's thread has handled the press,
// false when it was refused.
using ButtonPress = std::function<bool(HWND button)>;
// A person's press: the pointer is put on the button and it is clicked.
bool PressButton(HWND button);

// What the body gave, and whether every name dialog it opened was answered from the queue and
// closed on Enter. How each dialog was answered is written to the log after the body.
struct NameAnswers {
    bool result = false;
    bool allAnswered = true;
};
NameAnswers WithNameAnswers(std::deque<std::string>& answers, Log& log,
                            const std::function<bool()>& body);

// How a setup entry point's dialog went: whether the entry point was called (the body's result),
// whether the dialog opened and its picture was written, what the entry point gave, and, unless
// the dialog closed through the button pressed, how it closed instead.
struct SetupAnswer {
    bool called = false;
    bool opened = false;
    bool pictured = false;
    std::string lacking; // the controls the picture does not show, if any
    uint32_t result = 0;
    std::string failure;
};
// button: IDOK or IDCANCEL; picturePath empty: no picture.
SetupAnswer WithSetupDialog(int button, const std::string& picturePath, const ButtonPress& press,
                            const std::function<bool(uint32_t&)>& body);
