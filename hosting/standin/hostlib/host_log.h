// What the stand-in host keeps of what the module asked of it, for the tests and the sandbox to
// read: every call to the host's services and routines, as the stand-in recorded it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "hiscore/host/records.h"

// A copy of one recorded call, easier to read than the raw record.
struct HostCall {
    std::string name;
    std::vector<uint32_t> args;
    std::vector<std::string> texts;
    std::vector<bool> nullTexts;
    bool hasRect = false;
    RECT rect{};
    std::vector<uint8_t> blob;
    uint32_t result = 0;
};

// Records a call to one of the host's object routines (the object and two arguments) for the
// tests to read back; 0, what those routines answer.
uint32_t RecordObjectCall(const char* name, RunObject* object, uint32_t a, uint32_t b);

std::vector<HostCall> RecordedCalls();
std::vector<HostCall> RecordedCalls(const char* name);
void ClearRecordedCalls();
