// The editor's entry points outside the event editor: popup, rectangle, resizing, icon, cursor,
// description, information query, and those with fixed results.
#include <vector>

#include "checks/tests/support/editor_support.h"
#include "checks/tests/support/import_patch.h"
#include "checks/tests/support/module_fixture.h"

namespace {

using namespace entry;
using EditorEntryTest = ModuleTest;

constexpr size_t kIconBytes = 616;

TEST_F(EditorEntryTest, MakeIconCopiesThePackedIconAndNoMore) {
    std::vector<uint8_t> buffer(1024, 0xcd);
    ASSERT_EQ(module.Get<entry::MakeIcon>()(0, buffer.data(), 0, 0, 0), 0);

    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(buffer.data());
    EXPECT_EQ(header->biSize, 40u);
    EXPECT_EQ(header->biWidth, 32);
    EXPECT_EQ(header->biHeight, 32);
    EXPECT_EQ(header->biPlanes, 1);
    EXPECT_EQ(header->biBitCount, 4);
    EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RGB));
    // The bytes are the resource's own.
    HRSRC found = FindResourceA(module.Handle(), MAKEINTRESOURCEA(400), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(module.Handle(), found), kIconBytes);
    const void* resource = LockResource(LoadResource(module.Handle(), found));
    EXPECT_EQ(std::memcmp(buffer.data(), resource, kIconBytes), 0);
    for (size_t i = kIconBytes; i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], 0xcd) << "byte " << i << " written past the icon";
    }
}

// What the module itself asks of the loaded icon resource, seen through its import table.
struct IconResourceCalls {
    HGLOBAL loaded = nullptr;
    std::vector<HGLOBAL> freed;
    bool failLock = false;
    void* loadResource = nullptr;
    void* lockResource = nullptr;
    void* freeResource = nullptr;
};
IconResourceCalls& IconCalls() {
    static IconResourceCalls calls;
    return calls;
}
HGLOBAL WINAPI RecordingLoadResource(HMODULE module, HRSRC found) {
    IconCalls().loaded =
        reinterpret_cast<decltype(&LoadResource)>(IconCalls().loadResource)(module, found);
    return IconCalls().loaded;
}
LPVOID WINAPI SteeredLockResource(HGLOBAL resource) {
    return IconCalls().failLock
               ? nullptr
               : reinterpret_cast<decltype(&LockResource)>(IconCalls().lockResource)(resource);
}
BOOL WINAPI RecordingFreeResource(HGLOBAL resource) {
    IconCalls().freed.push_back(resource);
    return reinterpret_cast<decltype(&FreeResource)>(IconCalls().freeResource)(resource);
}

TEST_F(EditorEntryTest, MakeIconReleasesTheResourceItLoaded) {
    const ImportPatch load(module.Handle(), "KERNEL32.dll", "LoadResource",
                           reinterpret_cast<void*>(&RecordingLoadResource));
    const ImportPatch lock(module.Handle(), "KERNEL32.dll", "LockResource",
                           reinterpret_cast<void*>(&SteeredLockResource));
    const ImportPatch release(module.Handle(), "KERNEL32.dll", "FreeResource",
                              reinterpret_cast<void*>(&RecordingFreeResource));
    ASSERT_TRUE(load.Applied());
    ASSERT_TRUE(lock.Applied());
    ASSERT_TRUE(release.Applied()) << "MakeIcon does not release the resource";
    IconCalls().loadResource = load.Original();
    IconCalls().lockResource = lock.Original();
    IconCalls().freeResource = release.Original();
    // The icon copied, and the locking failed: released either way.
    for (const auto& [failLock, result] : {std::pair{false, 0}, std::pair{true, -1}}) {
        SCOPED_TRACE(failLock ? "locking fails" : "copied");
        IconCalls().failLock = failLock;
        IconCalls().loaded = nullptr;
        IconCalls().freed.clear();
        std::vector<uint8_t> buffer(1024, 0xcd);
        EXPECT_EQ(module.Get<entry::MakeIcon>()(0, buffer.data(), 0, 0, 0), result);
        ASSERT_NE(IconCalls().loaded, nullptr);
        EXPECT_EQ(IconCalls().freed, std::vector<HGLOBAL>{IconCalls().loaded});
        EXPECT_EQ(buffer[0], failLock ? 0xcd : 40);
    }
}

TEST_F(EditorEntryTest, GetDescPutsTheTextIntoTheDescription) {
    const struct {
        const char* text;
        const char* description;
    } cases[] = {
        {"Table", " Table : Hi-score table"},
        {"", "  : Hi-score table"},
        {"100% of %s", " 100% of %s : Hi-score table"},
    };
    for (const auto& c : cases) {
        char destination[200];
        std::memset(destination, 'x', sizeof destination);
        EXPECT_EQ(module.Get<entry::GetDesc>()(0, destination, 0, c.text, 0, 0), 0u);
        EXPECT_STREQ(destination, c.description);
    }
}

TEST_F(EditorEntryTest, GetObjectRectAddsTheSizeToThePlace) {
    const struct {
        int16_t width, height;
        RECT given, expected;
    } cases[] = {
        {200, 150, {100, 50, 7, 9}, {100, 50, 300, 200}},
        {1, 1, {0, 0, 0, 0}, {0, 0, 1, 1}},
        {-5, 32767, {-10, -20, 0, 0}, {-10, -20, -15, 32747}},
    };
    for (const auto& c : cases) {
        EditStructure& settings = *host.settings;
        settings.width = c.width;
        settings.height = c.height;
        RECT rect = c.given;
        module.Get<entry::GetObjectRect>()(0, &rect, 0, &settings);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

// Bytes 0-7 and 1012-1019 belong to the host; resizing touches width and height only.
TEST_F(EditorEntryTest, ModifyObjectFollowsAResizeInModeZeroOnly) {
    EditStructure& settings = *host.settings;
    FillDefaultSettings(settings);
    std::memset(settings.hostHeader, 0xa5, sizeof settings.hostHeader);
    std::memset(settings.reserved, 0x5a, sizeof settings.reserved);
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(&settings),
                                reinterpret_cast<uint8_t*>(&settings) + sizeof settings);
    ObjectSizeRecord size{};
    std::memset(size.unused0, 0x77, sizeof size.unused0);
    size.width = 320;
    size.height = -2;

    auto modify = module.Get<entry::ModifyObject>();
    for (uint32_t mode : {1u, 2u, 0x10000u, ~0u}) {
        EXPECT_EQ(modify(0, &settings, 0, 0, mode, &size), 0u);
        EXPECT_EQ(std::memcmp(before.data(), &settings, sizeof settings), 0) << mode;
    }
    EXPECT_EQ(modify(0, &settings, 0, 0, 0, &size), 0u);
    EXPECT_EQ(settings.width, 320);
    EXPECT_EQ(settings.height, -2);
    settings.width = 200;
    settings.height = 150;
    EXPECT_EQ(std::memcmp(before.data(), &settings, sizeof settings), 0);

    RECT rect{1, 2, 0, 0};
    module.Get<entry::GetObjectRect>()(0, &rect, 0, &settings);
    EXPECT_EQ(std::memcmp(before.data(), &settings, sizeof settings), 0);
}

TEST_F(EditorEntryTest, AppendPopupRemovesOnlyTheHostsEditItem) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 2005, "Before");
    AppendMenuA(popup, MF_STRING, 2006, "Removed");
    AppendMenuA(popup, MF_STRING, 2020, "Setup");
    auto append = module.Get<entry::AppendPopup>();
    EXPECT_NE(append(0, popup, 0, 0, 0), 0u);
    const std::vector<MenuNode> left = {{2005, "Before", 0, {}}, {2020, "Setup", 0, {}}};
    EXPECT_EQ(ReadMenu(popup), left);
    // Without the item there is nothing to remove, and DeleteMenu says so.
    EXPECT_EQ(append(0, popup, 0, 0, 0), 0u);
    EXPECT_EQ(ReadMenu(popup), left);
    DestroyMenu(popup);
}

TEST_F(EditorEntryTest, GetInfosAnswersTheCodeZeroOnly) {
    auto infos = module.Get<entry::GetInfos>();
    EXPECT_EQ(infos(0), 512u);
    for (uint32_t code : {1u, 2u, 0x10000u, ~0u}) {
        EXPECT_EQ(infos(code), 0u) << code;
    }
}

// The entry points that the host calls for every object and that this one needs for nothing:
// each answers without a call to the host's services or routines, whatever it is handed. Each
// is called by its ordinal with its count of 32-bit arguments.
TEST_F(EditorEntryTest, EntryPointsCalledForNothingMakeNoHostCall) {
    const struct {
        const char* name;
        uint16_t ordinal;
        int arguments;
    } entries[] = {
        {"DefaultOI", 3, 2},
        {"InitObject", 4, 4},
        {"ReinitObject", 5, 4},
        {"LoadObject", 6, 4},
        {"UnloadObject", 7, 3},
        {"PutObject", 8, 4},
        {"RemoveObject", 9, 4},
        {"RebuildExt", 16, 6},
        {"EndModifyObject", 17, 3},
        {"IsTransparent", 21, 5},
        {"PrepareToWriteObject", 22, 3},
        {"UpdateFileNames", 23, 4},
        {"ExportTexts", 27, 3},
        {"ImportTexts", 28, 3},
        {"InitParameter", 69, 3},
        {"EditParameter", 70, 3},
        {"GetParameterString", 71, 4},
        {"UpdateEditStructure", 78, 2},
    };
    using Two = uint32_t(__stdcall*)(uint32_t, uint32_t);
    using Three = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t);
    using Four = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t);
    using Five = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
    using Six = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
    const uint32_t context = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(host.context));
    const uint32_t settings = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(host.settings));
    for (const auto& entry : entries) {
        ASSERT_NE(module.Entry(entry.ordinal), nullptr) << entry.name;
        for (const uint32_t a : {0u, context, 0xffffffffu}) {
            const uint32_t b = a == context ? settings : a;
            ClearRecordedCalls();
            switch (entry.arguments) {
            case 2:
                module.Get<Two>(entry.ordinal)(a, b);
                break;
            case 3:
                module.Get<Three>(entry.ordinal)(a, b, a);
                break;
            case 4:
                module.Get<Four>(entry.ordinal)(a, b, a, b);
                break;
            case 5:
                module.Get<Five>(entry.ordinal)(a, b, a, b, a);
                break;
            case 6:
                module.Get<Six>(entry.ordinal)(a, b, a, b, a, b);
                break;
            default:
                FAIL() << entry.name;
            }
            std::string calls;
            for (const HostCall& call : RecordedCalls()) {
                calls += " " + call.name;
            }
            EXPECT_EQ(calls, "") << entry.name << " called the host";
        }
    }
}

TEST_F(EditorEntryTest, GetObjectCursorGivesTheModulesCursor) {
    HCURSOR cursor = module.Get<entry::GetObjectCursor>()(1, 2, 3, 4);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor, LoadCursorA(module.Handle(), MAKEINTRESOURCEA(402)));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 0u);
    EXPECT_EQ(info.yHotspot, 0u);
    DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
}

} // namespace
