// The host's storage provider: the keys it keeps for the module in memory, and the two routines
// through which the host context lends them (StorageRead, StorageWrite). Every session of the
// program shares it, as a host's provider serves every object of the game.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// The storage provider's keys, "section/key" -> value.
std::map<std::string, std::string>& ProviderStore();

// The routines the host context holds: the key's value (or the default) copied into the
// buffer, and the key set (or removed, for a null value). Each call is recorded.
uint32_t __stdcall ProviderRead(const char* section, const char* key, const char* defaultText,
                                char* buffer, uint32_t size);
uint32_t __stdcall ProviderWrite(const char* section, const char* key, const char* value);
