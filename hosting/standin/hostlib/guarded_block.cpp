/*
 * Surrounds a record with two no-access pages and turns a touch of either into a recorded fault
 * instead of a crash. The GuardedBlock constructor lists its pages in one process-wide state,
 * where the vectored handler looks up the faulting address, notes the fault with the current
 * call's name and opens the page so that the instruction can run again. A caller installs the
 * handler once, names each call with SetGuardedCall before making it, and collects with
 * TakeGuardFaults afterwards.
 */
#include "hosting/standin/hostlib/guarded_block.h"

#include <cstdio>
#include <cstdlib>

namespace {

// One no-access page of a live block, and the record that it watches.
struct GuardPage {
    uint8_t* page;
    const uint8_t* recordStart;
    const uint8_t* recordEnd;
    std::string record;
    // While this is set the page is readable and writable, so further touches raise no fault and
    // go unrecorded.
    bool open;
};

// Everything the handler needs, in one place: it runs inside the fault.
struct GuardState {
    std::vector<GuardPage> pages;
    std::vector<GuardFault> faults;
    std::string call;
    size_t pageSize = 0;
    bool installed = false;
};

GuardState& Guards() {
    static GuardState state;
    return state;
}

size_t PageSize() {
    GuardState& state = Guards();
    if (state.pageSize == 0) {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        state.pageSize = info.dwPageSize;
    }
    return state.pageSize;
}

void Protect(uint8_t* page, DWORD protection) {
    DWORD previous = 0;
    if (!VirtualProtect(page, PageSize(), protection, &previous)) {
        std::fprintf(stderr, "guard page %p could not be protected (%lu)\n",
                     static_cast<void*>(page), GetLastError());
        std::fflush(stderr); // a program may keep its errors in a buffer, which abort drops
        std::abort();
    }
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* exception = pointers->ExceptionRecord;
    // For an access violation the first parameter is 1 for a write and the second is the address
    // touched.
    if (exception->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || exception->NumberParameters < 2) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    const auto* address = reinterpret_cast<const uint8_t*>(exception->ExceptionInformation[1]);
    GuardState& state = Guards();
    for (GuardPage& guard : state.pages) {
        if (address < guard.page || address >= guard.page + PageSize()) {
            continue;
        }
        // The first byte past the end counts as 1 and the last one before the start as -1, so 0
        // never occurs. A 100-byte record placed BeforeStart in a 4096-byte page gives 3997 for
        // the first byte of the page after.
        const ptrdiff_t distance = address >= guard.recordEnd ? address - guard.recordEnd + 1
                                                              : address - guard.recordStart;
        state.faults.push_back(
            {guard.record, state.call, exception->ExceptionInformation[0] == 1, distance});
        // Let the instruction complete; TakeGuardFaults shuts the page again.
        Protect(guard.page, PAGE_READWRITE);
        guard.open = true;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// Any other fault ends the run at once with the call that caused it, rather than waiting on a
// debugger that nobody attends.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* exception = pointers->ExceptionRecord;
    std::fprintf(stderr, "\nfault 0x%08lx at %p during \"%s\"\n", exception->ExceptionCode,
                 exception->ExceptionAddress, Guards().call.c_str());
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

GuardedBlock::GuardedBlock(size_t size, RecordGuard placement, const char* what) : size_(size) {
    const size_t page = PageSize();
    // Rounds up to whole pages, with one page even for an empty record: at 4096 bytes a page, 4097
    // bytes take two data pages and a region of four.
    const size_t dataPages = size == 0 ? 1 : (size + page - 1) / page;
    regionSize_ = (dataPages + 2) * page;
    region_ = static_cast<uint8_t*>(
        VirtualAlloc(nullptr, regionSize_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (region_ == nullptr) {
        std::fprintf(stderr, "no room for a guarded %s of %u bytes\n", what,
                     static_cast<unsigned>(size));
        std::fflush(stderr);
        std::abort();
    }
    uint8_t* before = region_;
    uint8_t* after = region_ + (dataPages + 1) * page;
    // With 4096-byte pages, a 100-byte record placed AfterEnd starts 3996 bytes into its data
    // page.
    data_ = placement == RecordGuard::BeforeStart ? region_ + page : after - size;
    Protect(before, PAGE_NOACCESS);
    Protect(after, PAGE_NOACCESS);
    GuardState& state = Guards();
    state.pages.push_back({before, data_, data_ + size, what, false});
    state.pages.push_back({after, data_, data_ + size, what, false});
}

GuardedBlock::~GuardedBlock() {
    GuardState& state = Guards();
    // The entries go before the memory does, since the system may hand the same addresses to a
    // later allocation.
    std::erase_if(state.pages, [this](const GuardPage& guard) {
        return guard.page >= region_ && guard.page < region_ + regionSize_;
    });
    VirtualFree(region_, 0, MEM_RELEASE);
}

void InstallGuardHandler() {
    GuardState& state = Guards();
    if (!state.installed) {
        // The 1 puts this handler ahead of those already registered, and vectored handlers run
        // before any __except block, so the module's own blocks cannot swallow the touch first.
        AddVectoredExceptionHandler(1, OnException);
        SetUnhandledExceptionFilter(OnUnhandledException);
        state.installed = true;
    }
}

void SetGuardedCall(const std::string& call) {
    Guards().call = call;
}

std::vector<GuardFault> TakeGuardFaults() {
    GuardState& state = Guards();
    for (GuardPage& guard : state.pages) {
        if (guard.open) {
            Protect(guard.page, PAGE_NOACCESS);
            guard.open = false;
        }
    }
    std::vector<GuardFault> faults;
    faults.swap(state.faults);
    return faults;
}

std::string Describe(const GuardFault& fault) {
    char text[64];
    std::snprintf(text, sizeof text, " %s %d bytes %s ", fault.write ? "wrote" : "read",
                  static_cast<int>(fault.distance < 0 ? -fault.distance : fault.distance),
                  fault.distance < 0 ? "before" : "past the end of");
    return "\"" + fault.call + "\"" + text + fault.record;
}
