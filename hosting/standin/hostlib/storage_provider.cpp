/*
 * Keeps string values in one map that lasts as long as the process, under the section and key
 * joined by a slash. A write stores, replaces or erases a value, and a later read copies it out,
 * cut to the caller's buffer. Both routines copy their arguments into a call record before they
 * touch the map, and close that record with the result they return.
 */
#include "hosting/standin/hostlib/storage_provider.h"

#include <cstring>

#include "hosting/standin/zels32/call_record.h"

namespace {

std::string ProviderKey(const char* section, const char* key) {
    return std::string(section != nullptr ? section : "") + "/" + (key != nullptr ? key : "");
}

} // namespace

std::map<std::string, std::string>& ProviderStore() {
    static std::map<std::string, std::string> store;
    return store;
}

uint32_t __stdcall ProviderRead(const char* section, const char* key, const char* defaultText,
                                char* buffer, uint32_t size) {
    CallRecord record("StorageRead");
    record.Arg(section).Arg(key).Arg(defaultText).Arg(buffer).Arg(size);
    record.Text(section).Text(key).Text(defaultText);
    if (buffer == nullptr || size == 0) {
        return record.Done(0);
    }
    const auto found = ProviderStore().find(ProviderKey(section, key));
    const char* value = found != ProviderStore().end() ? found->second.c_str()
                        : defaultText != nullptr       ? defaultText
                                                       : "";
    // strncpy writes no terminator when the value fills the room, so the last byte is set by hand:
    // "12345" read into 4 bytes gives "123" and the result 3.
    std::strncpy(buffer, value, size - 1);
    buffer[size - 1] = '\0';
    return record.Done(static_cast<uint32_t>(std::strlen(buffer)));
}

uint32_t __stdcall ProviderWrite(const char* section, const char* key, const char* value) {
    CallRecord record("StorageWrite");
    record.Arg(section).Arg(key).Arg(value).Text(section).Text(key).Text(value);
    if (value == nullptr) {
        ProviderStore().erase(ProviderKey(section, key));
    } else {
        ProviderStore()[ProviderKey(section, key)] = value;
    }
    return record.Done(1);
}
