// The module's own resources read back as the host reads them, and its pictures saved for
// looking at.
#include <vector>

#include "hosting/automation/glyph_search.h"
#include "hosting/automation/picture.h"
#include "hosting/automation/png_file.h"
#include "checks/tests/support/editor_support.h"
#include "checks/tests/support/module_fixture.h"
#include "checks/tests/support/test_pictures.h"

namespace {

using ResourceTest = ModuleTest;

// LoadStringA gives the number of characters without the terminator, and 0 when there is no such
// string. A missing id therefore comes back as an empty text, which the check between the families
// relies on.
std::string LoadModuleString(HMODULE module, UINT id) {
    char text[256] = {};
    const int length = LoadStringA(module, id, text, sizeof text);
    return std::string(text, static_cast<size_t>(length > 0 ? length : 0));
}

TEST_F(ResourceTest, StringsHoldTheirTexts) {
    // An event's display text has the id of its family's first text plus its code: 28209 is 28200
    // + 9, the last action, and 28403 is 28400 + 3, the last expression.
    const struct {
        UINT id;
        const char* text;
    } strings[] = {
        {1, "VRB"},
        {2, "Hi-scores"},
        {3, "Create a new Hi-Scores object"},
        {64, " %s : Hi-score table"},
        {20124, "Please enter player's name..."},
        {20125, "Please enter score value..."},
        {28000, "01%s has a hiscore"},
        {28001, "10Hiscore table %s is visible"},
        {28200, "01Ask %s name"},
        {28209, "01Insert hiscore %s and name %s"},
        {28400, "Hiscore("},
        {28403, "Hiscore Y pos("},
    };
    for (const auto& s : strings) {
        EXPECT_EQ(LoadModuleString(module.Handle(), s.id), s.text) << s.id;
    }
    // Nothing lies between the families' texts.
    for (UINT id : {28002u, 28210u, 28404u}) {
        // Each id is the first one past its family: 28000 + 2 conditions, 28200 + 10 actions,
        // 28400 + 4 expressions.
        EXPECT_EQ(LoadModuleString(module.Handle(), id), "") << id;
    }
}

TEST_F(ResourceTest, EachMenuIsABarWithOneUntitledPopup) {
    const struct {
        UINT id;
        const std::vector<MenuNode>& (*items)();
    } menus[] = {{20000, ActionItems}, {20001, ConditionItems}, {20002, ExpressionItems}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.id);
        HMENU bar = LoadMenuA(module.Handle(), MAKEINTRESOURCEA(m.id));
        ASSERT_NE(bar, nullptr);
        // The bar itself is read, so its popup appears as a single node, with -1 for its id and
        // the items as its children. Those are the same trees that the menu entry points must
        // return.
        const std::vector<MenuNode> read = ReadMenu(bar);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].id, -1);
        EXPECT_EQ(read[0].text, "");
        EXPECT_EQ(read[0].children, m.items());
        // A menu that was loaded and belongs to no window has to be destroyed by hand.
        DestroyMenu(bar);
    }
}

// The pointer leads into the loaded module: there is nothing to free, and it holds while the
// module stays loaded. A bitmap resource has no file header, so it starts with the
// BITMAPINFOHEADER. The size is set only when the resource is found.
const BITMAPINFOHEADER* BitmapResource(HMODULE module, UINT id, DWORD* size) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
    if (found == nullptr) {
        return nullptr;
    }
    *size = SizeofResource(module, found);
    return static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)));
}

TEST_F(ResourceTest, BitmapsAreUncompressedSixteenColourPictures) {
    // The bytes are header, colour table and rows: 40, then 16 colours of 4 bytes, then the rows,
    // each filled up to a multiple of 4 bytes. At 4 bits a pixel, 44 pixels take 22 bytes, stored
    // as 24. For 32 by 32 that is 40 + 64 + 16 * 32 = 616.
    const struct {
        UINT id;
        LONG width, height;
        DWORD bytes;
    } bitmaps[] = {
        {300, 44, 38, 40 + 64 + 24 * 38},
        {400, 32, 32, 616},
        {401, 32, 32, 616},
    };
    for (const auto& b : bitmaps) {
        SCOPED_TRACE(b.id);
        DWORD size = 0;
        const BITMAPINFOHEADER* header = BitmapResource(module.Handle(), b.id, &size);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(size, b.bytes);
        EXPECT_EQ(header->biSize, 40u);
        EXPECT_EQ(header->biWidth, b.width);
        EXPECT_EQ(header->biHeight, b.height);
        EXPECT_EQ(header->biPlanes, 1);
        EXPECT_EQ(header->biBitCount, 4);
        EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RGB));
    }
    DWORD size400 = 0;
    DWORD size401 = 0;
    const auto* icon = BitmapResource(module.Handle(), 400, &size400);
    const auto* second = BitmapResource(module.Handle(), 401, &size401);
    ASSERT_TRUE(icon && second);
    // Compares header, colour table and pixels together, so a difference in the colours alone
    // would count too. The loop above expects 616 bytes for both.
    EXPECT_NE(std::memcmp(icon, second, size400), 0) << "401 is another picture";
}

TEST_F(ResourceTest, CursorIsOneTwoColourImagePointingFromItsTopLeft) {
    HRSRC group = FindResourceA(module.Handle(), MAKEINTRESOURCEA(402), RT_GROUP_CURSOR);
    ASSERT_NE(group, nullptr);
    // The directory starts with three 16-bit words: a reserved one, the type (1 for icons, 2 for
    // cursors) and the number of images.
    const auto* directory =
        static_cast<const uint16_t*>(LockResource(LoadResource(module.Handle(), group)));
    EXPECT_EQ(directory[1], 2) << "a cursor directory";
    ASSERT_EQ(directory[2], 1) << "one image";
    // The image's entry: width and height (16 bits each), planes, bits, size, resource id.
    const auto* entry = reinterpret_cast<const uint8_t*>(directory + 3);
    // The fields before the id take 2 + 2 + 2 + 2 + 4 = 12 bytes. The picture is a resource of its
    // own, of type RT_CURSOR, and only this id leads to it.
    const uint16_t imageId = *reinterpret_cast<const uint16_t*>(entry + 12);
    HRSRC image = FindResourceA(module.Handle(), MAKEINTRESOURCEA(imageId), RT_CURSOR);
    ASSERT_NE(image, nullptr);
    const auto* bits =
        static_cast<const uint8_t*>(LockResource(LoadResource(module.Handle(), image)));
    const auto* hotSpot = reinterpret_cast<const uint16_t*>(bits);
    EXPECT_EQ(hotSpot[0], 0);
    EXPECT_EQ(hotSpot[1], 0);
    // A cursor's image begins with the two hot spot words, so its bitmap header stands 4 bytes in.
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bits + 4);
    EXPECT_EQ(header->biWidth, 32);
    EXPECT_EQ(header->biHeight, 64) << "picture and mask";
    EXPECT_EQ(header->biBitCount, 1);
}

TEST_F(ResourceTest, DataResourceHoldsFourBytes) {
    // Only the size is fixed here; the content of the four bytes is not compared.
    HRSRC found = FindResourceA(module.Handle(), MAKEINTRESOURCEA(200), RT_RCDATA);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(module.Handle(), found), 4u);
}

// Reads one text from a version record. The value found lies inside the block, so it is copied
// into the result. The length includes the terminator: "2.00" is reported as 5 and cut to 4, and a
// length of 0 is kept from wrapping round to a huge number.
std::string VersionValue(const void* block, const char* path) {
    using Query = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);
    // Loaded once and kept for the life of the process, so the function's address stays good for
    // later calls.
    static HMODULE library = LoadLibraryA("version.dll");
    auto query =
        reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(library, "VerQueryValueA")));
    void* value = nullptr;
    UINT length = 0;
    if (query == nullptr || !query(block, path, &value, &length) || value == nullptr) {
        return "<none>";
    }
    return std::string(static_cast<const char*>(value), length > 0 ? length - 1 : 0);
}

TEST_F(ResourceTest, VersionRecordNamesTheObjectInUsEnglish) {
    HRSRC found = FindResourceA(module.Handle(), MAKEINTRESOURCEA(1), RT_VERSION);
    ASSERT_NE(found, nullptr);
    const DWORD size = SizeofResource(module.Handle(), found);
    // The query wants a copy that it may write into.
    std::vector<uint8_t> block(size * 2);
    // The record keeps its texts in UTF-16 while the ANSI query gives them converted; the second
    // half of the block, still zero, is room beyond the record itself.
    std::memcpy(block.data(), LockResource(LoadResource(module.Handle(), found)), size);
    // The middle part of the path is language and code page in hexadecimal: 0409 is US English and
    // 04E4 is 1252, the same pair that the translation entry must hold below.
    EXPECT_EQ(VersionValue(block.data(), "\\StringFileInfo\\040904E4\\FileVersion"), "2.00");
    EXPECT_EQ(VersionValue(block.data(), "\\StringFileInfo\\040904E4\\FileDescription"),
              "Hi-Scores Object");
    using Query = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);
    // Asked directly and not through VersionValue, because this value is two binary words and not
    // a text: cutting off a terminator would lose one of its bytes.
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("version.dll"), "VerQueryValueA")));
    ASSERT_NE(query, nullptr);
    void* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(query(block.data(), "\\VarFileInfo\\Translation", &translation, &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const uint16_t*>(translation)[0], 0x0409);
    EXPECT_EQ(static_cast<const uint16_t*>(translation)[1], 1252);
}

// Draws the picture eight times its size so that its pixels can be seen, and saves it; each
// of its pixels is a block of the enlarged one, and it is not blank.
void SaveEnlarged(HBITMAP bitmap, int width, int height, const char* name) {
    constexpr int kScale = 8;
    // The strong ground colour stays visible wherever the stretched picture fails to cover the
    // surface.
    DrawingSurface surface(width * kScale, height * kScale, RGB(255, 0, 255));
    HDC source = CreateCompatibleDC(surface.dc);
    // A bitmap can be selected into one device context at a time, so the caller must not have it
    // selected elsewhere.
    HGDIOBJ previous = SelectObject(source, bitmap);
    StretchBlt(surface.dc, 0, 0, width * kScale, height * kScale, source, 0, 0, width, height,
               SRCCOPY);
    // Two opposite corners and the middle are compared, each at the centre of its block: pixel
    // 43,37 of the 44 by 38 picture is looked up at 348,300 in the enlarged one.
    for (const POINT at :
         {POINT{0, 0}, POINT{width / 2, height / 2}, POINT{width - 1, height - 1}}) {
        EXPECT_EQ(surface.At(at.x * kScale + kScale / 2, at.y * kScale + kScale / 2),
                  GetPixel(source, at.x, at.y))
            << name << " at " << at.x << "," << at.y;
    }
    // Releases the caller's bitmap before the context goes, so that the caller can delete it or
    // select it again.
    SelectObject(source, previous);
    DeleteDC(source);
    EXPECT_TRUE(
        ShowsAnything(PixelsOf(surface.bitmap), RECT{0, 0, width * kScale, height * kScale}))
        << name;
    EXPECT_TRUE(SavePng(surface.bitmap, TestPicturePath(name))) << name;
}

TEST_F(ResourceTest, PicturesAreSavedForLooking) {
    const struct {
        UINT id;
        int width, height;
        const char* name;
    } pictures[] = {
        {300, 44, 38, "bitmap300"},
        {400, 32, 32, "bitmap400"},
        {401, 32, 32, "bitmap401"},
    };
    for (const auto& p : pictures) {
        HBITMAP bitmap = LoadBitmapA(module.Handle(), MAKEINTRESOURCEA(p.id));
        ASSERT_NE(bitmap, nullptr) << p.id;
        BITMAP info{};
        // The loaded bitmap's real size is checked first, because SaveEnlarged trusts the width
        // and height it is given.
        GetObjectA(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, p.width);
        EXPECT_EQ(info.bmHeight, p.height);
        SaveEnlarged(bitmap, p.width, p.height, p.name);
        DeleteObject(bitmap);
    }
    // The cursor over a grey ground: what shows through is its transparent part.
    HCURSOR cursor = LoadCursorA(module.Handle(), MAKEINTRESOURCEA(402));
    ASSERT_NE(cursor, nullptr);
    DrawingSurface ground(32, 32, RGB(128, 128, 128));
    // DI_NORMAL applies mask and picture together, which lets the three points below tell black,
    // white and see-through parts apart.
    ASSERT_TRUE(DrawIconEx(ground.dc, 0, 0, cursor, 32, 32, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(ground.At(0, 0), RGB(0, 0, 0)) << "the tip at the hot spot";
    EXPECT_EQ(ground.At(2, 3), RGB(255, 255, 255)) << "inside the arrow";
    EXPECT_EQ(ground.At(31, 0), RGB(128, 128, 128)) << "transparent";
    // Takes the bitmap out of its own context, or SaveEnlarged could not select it into another.
    SelectObject(ground.dc, ground.previous);
    SaveEnlarged(ground.bitmap, 32, 32, "cursor402");
    // Puts the surface back into the state it had before, ahead of its destruction at the end of
    // the test.
    SelectObject(ground.dc, ground.bitmap);
}

} // namespace
