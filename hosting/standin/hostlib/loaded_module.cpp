#include "hosting/standin/hostlib/loaded_module.h"

bool LoadedModule::Load(const char* path) {
    // The old module goes first, so that loading the same file again starts it afresh.
    Unload();
    module_.reset(LoadLibraryA(path));
    return Loaded();
}

void LoadedModule::Unload() {
    module_.reset();
}

FARPROC LoadedModule::Entry(uint16_t ordinal) const {
    return module_ ? GetProcAddress(module_.get(), MAKEINTRESOURCEA(ordinal)) : nullptr;
}
