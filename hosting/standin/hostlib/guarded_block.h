// Host records placed against no-access pages, so that a module reading or writing one byte
// beyond a record's end (or before its start) touches a page that faults, instead of the
// neighbouring heap where it would pass unseen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

// Which edge of a record meets its no-access page.
enum class RecordGuard {
    None,        // plain heap memory, no page of its own
    AfterEnd,    // the record ends exactly where a no-access page begins
    BeforeStart, // the record begins exactly where a no-access page ends
};

// A region of its own: a no-access page, the committed pages holding the record, and a
// no-access page, with the record pushed against one of the two.
class GuardedBlock {
  public:
    GuardedBlock(size_t size, RecordGuard placement, const char* what);
    ~GuardedBlock();
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

  private:
    uint8_t* region_ = nullptr;
    size_t regionSize_ = 0;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// A touch of a no-access page of a GuardedBlock: which record, how far from it, during which
// call.
struct GuardFault {
    std::string record;
    std::string call;
    bool write;
    // Bytes past the record's end (positive) or before its start (negative).
    ptrdiff_t distance;
};

// Counts touches of the guard pages. Each touch is recorded, its page is opened so that the
// faulting instruction completes, and the page is shut again by TakeGuardFaults: every hostile
// call is checked and the run goes on to the next one.
void InstallGuardHandler();
void SetGuardedCall(const std::string& call);
std::vector<GuardFault> TakeGuardFaults();
std::string Describe(const GuardFault& fault);
