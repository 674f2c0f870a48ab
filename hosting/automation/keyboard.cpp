/*
 * Builds keyboard events, queues each batch with one SendInput call and waits until the foreground
 * window's thread has taken the releases that mark its end. TypeText, PressKey and PressKeyWith
 * differ only in the events they build and in the key whose release they wait for; all go through
 * SendKeys. ClearFocusedEdit chains three such steps and stops at the first that fails.
 */
#include "hosting/automation/keyboard.h"

#include <vector>

#include "hosting/automation/input_step.h"

namespace {

INPUT KeyInput(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// The keys go to the foreground window's thread; its keyboard focus may be on a child.
InputResult SendKeys(std::vector<INPUT> inputs, WORD lastKey, int lastKeyUps) {
    // The step must exist before the input goes out, or its hook could miss the messages. The
    // range reaches WM_SYSKEYUP because a key let go while Alt is down arrives as that instead of
    // WM_KEYUP.
    InputStep step(GetForegroundWindow(), WM_KEYUP, WM_SYSKEYUP);
    step.ForKey(lastKey);
    if (InputResult sent = SendInputs(inputs); !sent) {
        return sent;
    }
    return step.Taken(lastKeyUps);
}

} // namespace

InputResult TypeText(const char* text) {
    std::vector<INPUT> inputs;
    int characters = 0;
    for (const char* c = text; *c != '\0'; ++c, ++characters) {
        for (const bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            // The cast keeps a byte above 0x7f from being sign-extended: 0xE9 stays 0x00E9 rather
            // than 0xFFE9.
            input.ki.wScan = static_cast<unsigned char>(*c);
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    // Windows see Unicode input as the key VK_PACKET, one release per character: "ab" makes four
    // events and waits for two releases.
    return characters == 0 ? InputResult::Done() : SendKeys(inputs, VK_PACKET, characters);
}

InputResult PressKey(WORD virtualKey) {
    return SendKeys({KeyInput(virtualKey, false), KeyInput(virtualKey, true)}, virtualKey, 1);
}

InputResult PressKeyWith(WORD modifier, WORD virtualKey) {
    // The modifier goes up last, so its release is the one that ends the step.
    return SendKeys({KeyInput(modifier, false), KeyInput(virtualKey, false),
                     KeyInput(virtualKey, true), KeyInput(modifier, true)},
                    modifier, 1);
}

InputResult ClearFocusedEdit() {
    if (InputResult end = PressKey(VK_END); !end) {
        return end;
    }
    if (InputResult select = PressKeyWith(VK_SHIFT, VK_HOME); !select) {
        return select;
    }
    return PressKey(VK_DELETE);
}
