// The entry points that open the setup dialog: on a new object, and from the object's popup menu.
#include <cstring>

#include "editor/setup_dialog.h"
#include "module/exports.h"
#include "module/module_instance.h"
#include "resources/dialog_ids.h"

namespace {

constexpr uint32_t kSetupCommand = 2020;
constexpr uint32_t kSetupChanged = 4;
constexpr int kDefaultNameBytes = 128;

void WriteDefaultSettings(EditStructure* settings) {
    settings->width = 200;
    settings->colour = 0x000000FF;
    settings->height = 150;
    settings->nameLength = 15;
    settings->count = 10;
    settings->font.height = 10;
    settings->options = NameFirst | CheckAtStart;
    settings->font.width = 8;
}

// Every default name is string 20115, cut to what a name entry holds.
void WriteDefaultScores(EditStructure* settings) {
    char text[kDefaultNameBytes] = {};
    LoadStringA(moduleInstance, IDS_DEFAULT_NAME, text, kDefaultNameBytes);
    // memchr rather than strnlen, which standard C++ lacks (and which MinGW links from a static
    // library of its own rather than from the system's C runtime).
    const void* end = std::memchr(text, '\0', kMaxNameChars);
    const size_t length =
        end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - text) : kMaxNameChars;
    for (int slot = 0; slot < kTableSize; ++slot) {
        std::memcpy(settings->defaultNames[slot], text, length);
        settings->defaultNames[slot][length] = '\0';
        settings->defaultScores[slot] = 0;
    }
}

} // namespace

HISCORE_EXPORT uint32_t __stdcall CreateObject(HostContext* context, uint32_t,
                                               EditStructure* settings) {
    WriteDefaultSettings(settings);
    WriteDefaultScores(settings);
    DialogParams params{settings, context};
    return RunSetupDialog(&params) == 0 ? 1 : 0;
}

HISCORE_EXPORT uint32_t __stdcall SelectPopup(HostContext* context, uint32_t command, uint32_t,
                                              uint32_t, EditStructure* settings, uint32_t,
                                              uint32_t) {
    if (command != kSetupCommand) {
        return 0;
    }
    DialogParams params{settings, context};
    return RunSetupDialog(&params) != 0 ? kSetupChanged : 0;
}
