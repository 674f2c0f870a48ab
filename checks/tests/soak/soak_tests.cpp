// Many object lives and many frames in one process: what the process holds of GDI, USER and
// kernel objects, of the host's font entries and of committed memory must not grow with them.
// The test command runs a shorter soak; HISCORE_SOAK=full runs 10,000 lives and 100,000 frames.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosting/automation/picture.h"
#include "checks/tests/support/module_fixture.h"
#include "checks/tests/support/process_memory.h"

namespace {

struct SoakCounts {
    int lives;
    int frames;
};

SoakCounts Counts() {
    const char* soak = std::getenv("HISCORE_SOAK");
    if (soak != nullptr && std::string(soak) == "full") {
        return {10000, 100000};
    }
    return {2000, 10000};
}

// Live GDI objects of this process. Where GetGuiResources counts nothing (Wine's gives 0), each
// handle index is asked for its object's type: a handle without its upper half names whichever
// object holds that index now.
int GdiObjects() {
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted != 0) {
        return static_cast<int>(counted);
    }
    int live = 0;
    for (uintptr_t index = 1; index < 0x10000; ++index) {
        live += GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0 ? 1 : 0;
    }
    return live;
}

// Live USER objects of this process, counted the same way: its windows and its menus.
int UserObjects() {
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    if (counted != 0) {
        return static_cast<int>(counted);
    }
    int live = 0;
    for (uintptr_t index = 0x20; index < 0x10000; index += 2) {
        HWND window = reinterpret_cast<HWND>(index);
        DWORD process = 0;
        const bool ours = IsWindow(window) && GetWindowThreadProcessId(window, &process) != 0 &&
                          process == GetCurrentProcessId();
        live += ours || IsMenu(reinterpret_cast<HMENU>(index)) ? 1 : 0;
    }
    return live;
}

// Kernel handles: GetProcessHandleCount where it counts (Wine's gives 0), else every handle value
// asked for its flags, which only an open handle has.
int KernelHandles() {
    DWORD counted = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &counted) && counted != 0) {
        return static_cast<int>(counted);
    }
    int live = 0;
    for (uintptr_t value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        live += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
    }
    return live;
}

struct Holdings {
    int gdi;
    int user;
    int handles;
    uint32_t fontEntries;
    size_t committed;
};

// Growth of committed memory that a heap's own bookkeeping may show without any leak: well
// under a byte per life or frame in the full soak would stay under it.
constexpr size_t kCommittedSlack = 64 * 1024;

class SoakTest : public ModuleTest {
  protected:
    Holdings Now() const {
        return {GdiObjects(), UserObjects(), KernelHandles(),
                StandinLiveFontEntries(host.fontServices), CommittedBytes()};
    }
    static void Print(const char* what, const Holdings& first, const Holdings& last) {
        std::printf("%s: GDI %d -> %d, USER %d -> %d, handles %d -> %d, font entries %u -> %u, "
                    "committed %zu -> %zu KB\n",
                    what, first.gdi, last.gdi, first.user, last.user, first.handles, last.handles,
                    first.fontEntries, last.fontEntries, first.committed / 1024,
                    last.committed / 1024);
    }
    static void ExpectFlat(const Holdings& first, const Holdings& last) {
        EXPECT_EQ(last.gdi, first.gdi);
        EXPECT_EQ(last.user, first.user);
        EXPECT_EQ(last.handles, first.handles);
        EXPECT_EQ(last.fontEntries, first.fontEntries);
        EXPECT_LE(last.committed, first.committed + kCommittedSlack);
    }

    // The object's record as the host hands it over for a new object: its header, and zeros.
    void Renew(RunObject* object) {
        std::memset(object, 0, sizeof *object);
        object->runHeader = host.header;
        object->objectInfo = host.objectInfo;
    }
    // One frame as the host plays it; each frame draws every shown cell.
    void Frame(RunObject* object) {
        ClearRecordedCalls();
        const uint32_t handled = handle(object);
        ASSERT_TRUE(handled == 2 || handled == 3) << handled;
        ASSERT_EQ(display(object), 0u);
        ASSERT_EQ(StandinCallCount(), static_cast<uint32_t>(1 + 2 * host.settings->count));
    }
    // The frame's two entry points, drawing into the surface, and a new object to play.
    RunObject* StartPlaying(const DrawingSurface& surface) {
        handle = module.Get<entry::HandleRunObject>();
        display = module.Get<entry::DisplayRunObject>();
        host.SetDisplay(surface.dc, nullptr);
        return host.NewObject();
    }
    // Runs the step `count` times, stopping at the first that failed (named by its number), and
    // takes the holdings after the 1,000th.
    template <typename Step>
    void RepeatTakingTheFirstThousand(int count, const char* what, const Step& step,
                                      Holdings& first) {
        for (int i = 1; i <= count; ++i) {
            step();
            if (HasFatalFailure()) {
                FAIL() << what << " " << i;
            }
            if (i == 1000) {
                first = Now();
            }
        }
    }
    void Life(RunObject* object) {
        Renew(object);
        ASSERT_EQ(Create(object), 0u);
        for (int frame = 0; frame < 20; ++frame) {
            Frame(object);
        }
        ASSERT_EQ(Destroy(object), 0u);
    }

    entry::ObjectOnly handle = nullptr;
    entry::ObjectOnly display = nullptr;
};

// Each way of counting sees one more object of its kind.
TEST_F(SoakTest, TheCountsSeeOneObjectMore) {
    const Holdings before = Now();
    HFONT font = CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HMENU menu = CreatePopupMenu();
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const Holdings during = Now();
    DeleteObject(font);
    DestroyMenu(menu);
    CloseHandle(event);
    const Holdings after = Now();
    EXPECT_EQ(during.gdi, before.gdi + 1);
    EXPECT_EQ(during.user, before.user + 1);
    EXPECT_EQ(during.handles, before.handles + 1);
    EXPECT_EQ(after.gdi, before.gdi);
    EXPECT_EQ(after.user, before.user);
    EXPECT_EQ(after.handles, before.handles);
}

// The lives and the frames on one object are two cases, so that the test command can run them
// side by side.
TEST_F(SoakTest, LivesLeaveNothingBehind) {
    const SoakCounts counts = Counts();
    std::printf("soak: %d lives of 20 frames\n", counts.lives);
    DrawingSurface surface(200, 150, RGB(255, 255, 255));
    RunObject* object = StartPlaying(surface);

    Holdings first{};
    RepeatTakingTheFirstThousand(
        counts.lives, "life", [&] { Life(object); }, first);
    if (HasFatalFailure()) {
        return;
    }
    const Holdings last = Now();
    Print("lives, after the first 1,000 and after the last", first, last);
    EXPECT_EQ(last.fontEntries, 0u);
    ExpectFlat(first, last);
}

TEST_F(SoakTest, FramesOnOneObjectLeaveNothingBehind) {
    const SoakCounts counts = Counts();
    std::printf("soak: %d frames on one object\n", counts.frames);
    DrawingSurface surface(200, 150, RGB(255, 255, 255));
    RunObject* object = StartPlaying(surface);

    Holdings first{};
    Renew(object);
    ASSERT_EQ(Create(object), 0u);
    RepeatTakingTheFirstThousand(
        counts.frames, "frame", [&] { Frame(object); }, first);
    if (HasFatalFailure()) {
        return;
    }
    const Holdings lastFrame = Now();
    Print("frames, after the first 1,000 and after the last", first, lastFrame);
    EXPECT_EQ(lastFrame.fontEntries, 1u);
    ExpectFlat(first, lastFrame);
    EXPECT_EQ(Destroy(object), 0u);
}

} // namespace
