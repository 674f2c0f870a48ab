// What the sandbox prints of the host's side beside its two faces: the application's section of
// the score file as players see it, and the module's entry points.
#pragma once

#include <string>

#include "hosting/sandbox/log.h"
#include "hosting/sandbox/module_binding.h"

void PrintScoreFileSection(Log& log, const std::string& section);
void PrintModuleEntries(Log& log, const ModuleBinding& module);
