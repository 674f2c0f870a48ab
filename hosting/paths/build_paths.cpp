/*
 * Derives the build's paths from the running program's own file name.
 */
#include "hosting/paths/build_paths.h"

#include <windows.h>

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

std::string FolderBesideThePrograms(const char* name) {
    std::string folder = ProgramFolder();
    // The search starts before the trailing backslash: "C:\build\bin\" is cut to "C:\build", and
    // the name is added to that.
    folder = folder.substr(0, folder.find_last_of("\\/", folder.size() - 2)) + "\\" + name;
    // The result is not looked at, since the call also fails when the folder already exists.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::string PicturePath(const char* name) {
    return FolderBesideThePrograms("pictures") + "\\" + name;
}
