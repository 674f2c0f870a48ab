#include "hosting/standin/hostlib/host_log.h"

#include <cstdio>
#include <cstdlib>

#include "hosting/standin/zels32/call_record.h"

namespace {

HostCall ToHostCall(const StandinCall& raw) {
    HostCall call;
    call.name = raw.name;
    call.args.assign(raw.args, raw.args + raw.argCount);
    for (uint32_t i = 0; i < raw.textCount; ++i) {
        const bool isNull = raw.textLengths[i] == 0xffffffffu;
        call.nullTexts.push_back(isNull);
        call.texts.emplace_back(isNull ? "" : raw.texts[i]);
    }
    call.hasRect = raw.hasRect != 0;
    call.rect = raw.rect;
    call.blob.assign(raw.blob, raw.blob + raw.blobSize);
    call.result = raw.result;
    return call;
}

} // namespace

uint32_t RecordObjectCall(const char* name, RunObject* object, uint32_t a, uint32_t b) {
    return CallRecord(name).Arg(object).Arg(a).Arg(b).Done(0);
}

std::vector<HostCall> RecordedCalls() {
    std::vector<HostCall> calls;
    const uint32_t count = StandinCallCount();
    // A reader that wants every call since its clear must not be handed the last few thousand
    // as if they were all: it stops the program, so that the test that read them is seen.
    if (count > kStandinKeptCalls) {
        std::fprintf(stderr,
                     "RecordedCalls: %u calls since the last clear, but the stand-in keeps only "
                     "the last %u: clear the record nearer to the calls you read\n",
                     count, kStandinKeptCalls);
        std::abort();
    }
    for (uint32_t i = 0; i < count; ++i) {
        StandinCall raw{};
        if (StandinGetCall(i, &raw)) {
            calls.push_back(ToHostCall(raw));
        }
    }
    return calls;
}

std::vector<HostCall> RecordedCalls(const char* name) {
    std::vector<HostCall> calls;
    for (HostCall& call : RecordedCalls()) {
        if (call.name == name) {
            calls.push_back(std::move(call));
        }
    }
    return calls;
}

void ClearRecordedCalls() {
    StandinClearCalls();
}
