// What the module allocates itself, counted at its own import table: every heap, local, global
// and virtual-memory function and every C runtime allocator that it imports is pointed at a
// counter. What the stand-in or the system allocate inside a service does not count.
#include <cstdio>
#include <vector>

#include "hosting/automation/picture.h"
#include "checks/tests/support/import_patch.h"
#include "checks/tests/support/module_fixture.h"

namespace {

// Shared by the eleven counters and read through AllocationsOf. It is a plain int with no locking,
// so a count is exact only while the module allocates on one thread at a time.
int allocations = 0;

// The originals, by the slot's position in kCounted.
void* originals[11] = {};

// The index and the function type are both the caller's word: nothing checks them against
// kCounted, and a wrong pair would call some other allocator with the wrong arguments.
template <typename Function> Function Original(int index) {
    return reinterpret_cast<Function>(originals[index]);
}

// Like the other counters, it counts before it forwards, so a request that fails is counted too.
// Arguments and result pass through unchanged, and the module gets the block it would have had.
LPVOID WINAPI CountHeapAlloc(HANDLE heap, DWORD flags, SIZE_T size) {
    ++allocations;
    return Original<decltype(&HeapAlloc)>(0)(heap, flags, size);
}
LPVOID WINAPI CountHeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T size) {
    ++allocations;
    return Original<decltype(&HeapReAlloc)>(1)(heap, flags, block, size);
}
HLOCAL WINAPI CountLocalAlloc(UINT flags, SIZE_T size) {
    ++allocations;
    return Original<decltype(&LocalAlloc)>(2)(flags, size);
}
HLOCAL WINAPI CountLocalReAlloc(HLOCAL block, SIZE_T size, UINT flags) {
    ++allocations;
    return Original<decltype(&LocalReAlloc)>(3)(block, size, flags);
}
HGLOBAL WINAPI CountGlobalAlloc(UINT flags, SIZE_T size) {
    ++allocations;
    return Original<decltype(&GlobalAlloc)>(4)(flags, size);
}
HGLOBAL WINAPI CountGlobalReAlloc(HGLOBAL block, SIZE_T size, UINT flags) {
    ++allocations;
    return Original<decltype(&GlobalReAlloc)>(5)(block, size, flags);
}
LPVOID WINAPI CountVirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protection) {
    ++allocations;
    return Original<decltype(&VirtualAlloc)>(6)(address, size, type, protection);
}
// The C runtime functions are __cdecl where the Windows ones are WINAPI. On 32-bit x86 the two
// differ in who clears the stack, so each counter must keep its function's convention.
void* __cdecl CountMalloc(size_t size) {
    ++allocations;
    return Original<void*(__cdecl*)(size_t)>(7)(size);
}
void* __cdecl CountCalloc(size_t count, size_t size) {
    ++allocations;
    return Original<void*(__cdecl*)(size_t, size_t)>(8)(count, size);
}
void* __cdecl CountRealloc(void* block, size_t size) {
    ++allocations;
    return Original<void*(__cdecl*)(void*, size_t)>(9)(block, size);
}
// The copy's memory is taken inside the C runtime, where the module's malloc slot is not used, so
// it has to be counted here.
char* __cdecl CountStrdup(const char* text) {
    ++allocations;
    return Original<char*(__cdecl*)(const char*)>(10)(text);
}

struct Counted {
    const char* dll;
    const char* function;
    void* counter;
};
// Row order matters: SetUp stores row i's original in originals[i], and the counters read it by a
// fixed number. LocalAlloc is row 2, and CountLocalAlloc calls Original(2); a row put in before it
// would break that pairing.
const Counted kCounted[] = {
    {"KERNEL32.dll", "HeapAlloc", reinterpret_cast<void*>(CountHeapAlloc)},
    {"KERNEL32.dll", "HeapReAlloc", reinterpret_cast<void*>(CountHeapReAlloc)},
    {"KERNEL32.dll", "LocalAlloc", reinterpret_cast<void*>(CountLocalAlloc)},
    {"KERNEL32.dll", "LocalReAlloc", reinterpret_cast<void*>(CountLocalReAlloc)},
    {"KERNEL32.dll", "GlobalAlloc", reinterpret_cast<void*>(CountGlobalAlloc)},
    {"KERNEL32.dll", "GlobalReAlloc", reinterpret_cast<void*>(CountGlobalReAlloc)},
    {"KERNEL32.dll", "VirtualAlloc", reinterpret_cast<void*>(CountVirtualAlloc)},
    {"msvcrt.dll", "malloc", reinterpret_cast<void*>(CountMalloc)},
    {"msvcrt.dll", "calloc", reinterpret_cast<void*>(CountCalloc)},
    {"msvcrt.dll", "realloc", reinterpret_cast<void*>(CountRealloc)},
    {"msvcrt.dll", "_strdup", reinterpret_cast<void*>(CountStrdup)},
};
// This guards the length only; a change of order still compiles.
static_assert(std::size(kCounted) == std::size(originals));

class AllocationTest : public ModuleTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because the patches below need the module's handle.
        ModuleTest::SetUp();
        for (size_t i = 0; i < std::size(kCounted); ++i) {
            patches.push_back(std::make_unique<ImportPatch>(
                module.Handle(), kCounted[i].dll, kCounted[i].function, kCounted[i].counter));
            originals[i] = patches.back()->Original();
            // Only applied patches are listed, which lets a test tell a count of zero from a
            // counter that was not in place.
            if (patches.back()->Applied()) {
                patched.push_back(kCounted[i].function);
            }
        }
        allocations = 0;
    }
    void TearDown() override { patches.clear(); }

    // Allocations made by the module during the step, run `times` times.
    template <typename Step> int AllocationsOf(int times, Step step) {
        // Each measurement starts from zero, and the result is the total over all the runs, not an
        // average.
        allocations = 0;
        for (int i = 0; i < times; ++i) {
            step();
        }
        return allocations;
    }

    std::vector<std::unique_ptr<ImportPatch>> patches;
    std::vector<std::string> patched;
};

constexpr int kRounds = 1000;

TEST_F(AllocationTest, FramesAndChecksThatAskNobodyTakeNoMemory) {
    // The counter sees the module's own allocations: the font request of a creation is taken
    // from the local heap.
    EXPECT_NE(std::find(patched.begin(), patched.end(), "LocalAlloc"), patched.end());
    host.settings->count = 20;
    host.settings->width = 300;
    host.settings->height = 400;
    host.SetPlayers(4, 0, 0, 0, 0);
    DrawingSurface surface(300, 400, RGB(255, 255, 255));
    host.SetDisplay(surface.dc, nullptr);
    RunObject* object = host.NewObject();
    // A failed ASSERT inside the lambda leaves only the lambda; the test itself goes on.
    const int creation = AllocationsOf(1, [&] { ASSERT_EQ(Create(object), 0u); });
    EXPECT_GE(creation, 1) << "the counter must see the creation's font request";

    const auto display = module.Get<entry::DisplayRunObject>();
    int cells = 0;
    const int frames = AllocationsOf(kRounds, [&] {
        // Without clearing, the record would pile up over the rounds; this way cells holds the
        // last frame's count alone.
        ClearRecordedCalls();
        ASSERT_EQ(display(object), 0u);
        cells = static_cast<int>(RecordedCalls("HostDrawText").size());
    });
    // The 20 entries take two texts each, which makes 40.
    EXPECT_EQ(cells, 40) << "each frame draws every cell";
    EXPECT_EQ(frames, 0) << "allocations in " << kRounds << " frames";

    // Nobody's score qualifies against a table of zeros: the check asks nobody.
    const auto handle = module.Get<entry::HandleRunObject>();
    // This vector grows while the checks are counted, but its memory is requested by the test, not
    // through the module's import table, so it adds nothing.
    std::vector<uint32_t> results;
    const int checks = AllocationsOf(kRounds, [&] { results.push_back(handle(object)); });
    // This must hold before front() and begin() + 1 are used, as both need a result to exist.
    ASSERT_EQ(results.size(), static_cast<size_t>(kRounds));
    EXPECT_EQ(results.front(), 2u) << "the first frame puts the check off";
    // With 1,000 rounds, the first result is left out and the other 999 must be 3.
    EXPECT_EQ(std::count(results.begin() + 1, results.end(), 3u), kRounds - 1);
    // The record was last cleared at the start of the final frame, so it covers that frame and all
    // the checks.
    EXPECT_TRUE(RecordedCalls("HostDialogBox").empty());
    EXPECT_EQ(checks, 0) << "allocations in " << kRounds << " checks";
    std::printf("allocations by the module: %d in a creation, %d in %d frames, %d in %d checks\n",
                creation, frames, kRounds, checks, kRounds);

    EXPECT_EQ(Destroy(object), 0u);
}

} // namespace
