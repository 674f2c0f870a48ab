// What a process holds of memory, for the tests that run many frames and lives in one process.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

// Private memory committed in the process's address space.
inline size_t CommittedBytes() {
    size_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    const uint8_t* at = nullptr;
    while (VirtualQuery(at, &info, sizeof info) == sizeof info) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) {
            total += info.RegionSize;
        }
        const uint8_t* next = static_cast<const uint8_t*>(info.BaseAddress) + info.RegionSize;
        if (next <= at) {
            break;
        }
        at = next;
    }
    return total;
}
