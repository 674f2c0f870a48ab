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

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string ModulePath() {
    return ProgramFolder() + "hiscore.dll";
}
