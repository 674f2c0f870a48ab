// The module's actions as the sandbox names them, in its scripts and its Actions menu, with the
// kinds of their parameters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosting/sandbox/parameters.h"

struct ActionName {
    const char* name;
    int code;
    uint16_t kinds[2];
};
const std::vector<ActionName>& ActionNames();
const ActionName* FindAction(const std::string& name);
const ActionName* FindAction(int code);
