// The build's places as a program of the build finds them from its own file: the programs'
// folder, the module beside them, and the folders beside the programs' folder.
#pragma once

#include <string>

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();
// The module's file, beside the program that runs it.
std::string ModulePath();

// The folder NAME beside the programs' folder (build/NAME for build/bin), made if needed.
std::string FolderBesideThePrograms(const char* name);
// build/pictures/NAME beside the programs' folder, the folder made if needed.
std::string PicturePath(const char* name);
