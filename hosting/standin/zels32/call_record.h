// The record of one call to a service or a host routine, filled as the call goes and kept in the
// stand-in's list when it is done: the services library and the host side both record this way.
#pragma once

#include <cstdint>
#include <cstring>

#include "hosting/standin/zels32/standin_api.h"

class CallRecord {
  public:
    explicit CallRecord(const char* name) : call_{} {
        std::strncpy(call_.name, name, sizeof call_.name - 1);
    }
    CallRecord& Arg(uint32_t value) {
        if (call_.argCount < kStandinMaxArgs) {
            call_.args[call_.argCount++] = value;
        }
        return *this;
    }
    CallRecord& Arg(const void* address) {
        return Arg(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)));
    }
    CallRecord& Text(const char* text) {
        if (call_.textCount >= kStandinMaxTexts) {
            return *this;
        }
        const uint32_t index = call_.textCount++;
        if (text == nullptr) {
            call_.textLengths[index] = 0xffffffffu;
            return *this;
        }
        const size_t length = std::strlen(text);
        call_.textLengths[index] = static_cast<uint32_t>(length);
        std::strncpy(call_.texts[index], text, kStandinTextBytes - 1);
        return *this;
    }
    CallRecord& Rect(const RECT* rect) {
        if (rect != nullptr) {
            call_.hasRect = 1;
            call_.rect = *rect;
        }
        return *this;
    }
    CallRecord& Blob(const void* data, size_t size) {
        if (data != nullptr) {
            call_.blobSize =
                static_cast<uint32_t>(size < kStandinBlobBytes ? size : kStandinBlobBytes);
            std::memcpy(call_.blob, data, call_.blobSize);
        }
        return *this;
    }
    uint32_t Done(uint32_t result) {
        call_.result = result;
        StandinRecordCall(&call_);
        return result;
    }

  private:
    StandinCall call_;
};
