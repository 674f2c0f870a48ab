// The host takes the menus it is given as its own, so it gets copies built item by item rather
// than the loaded resource.
#include "hiscore/editor/menu_copy.h"

#include "hiscore/win32/owned.h"

namespace {

constexpr int kMenuTextBytes = 80;
// GetMenuItemID answers -1 for an item that opens a sub-menu.
constexpr UINT kSubMenuItem = static_cast<UINT>(-1);

// Works in turn with CopyMenuItems, which calls it for each sub-menu and is called back to fill
// the copy, until a menu has no further sub-menus.
void CopySubMenu(HMENU destination, HMENU source, int position, const char* text) {
    UniqueMenu copy(CreatePopupMenu());
    if (!copy) {
        return;
    }
    if (!AppendMenuA(destination, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(copy.get()),
                     text)) {
        // Not attached, so the copy still belongs to UniqueMenu.
        return;
    }
    // From here on the destination owns the copy.
    HMENU filled = copy.release();
    CopyMenuItems(filled, GetSubMenu(source, position));
}

} // namespace

void TerminateMenuText(char* text, int size, int copied) {
    // With 80 bytes and 79 characters copied, the zero goes to text[79], the last byte.
    if (copied >= 0 && copied < size) {
        text[copied] = '\0';
    }
}

void CopyMenuItems(HMENU destination, HMENU source) {
    const int count = GetMenuItemCount(source);
    if (count <= 0) {
        return;
    }
    LocalBuffer text(kMenuTextBytes);
    if (!text) {
        return;
    }
    char* itemText = text.As<char>();
    for (int position = 0; position < count; ++position) {
        const UINT id = GetMenuItemID(source, position);
        if (id == 0) {
            AppendMenuA(destination, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // Without this, an item whose text cannot be read would show the previous item's text.
        itemText[0] = '\0';
        const UINT place = static_cast<UINT>(position);
        const int copied = GetMenuStringA(source, place, itemText, kMenuTextBytes, MF_BYPOSITION);
        TerminateMenuText(itemText, kMenuTextBytes, copied);
        if (id == kSubMenuItem) {
            CopySubMenu(destination, source, position, itemText);
        } else {
            // Only plain items take the state over: for a sub-menu its high byte holds an item
            // count, not flags.
            const UINT state = GetMenuState(source, place, MF_BYPOSITION);
            AppendMenuA(destination, MF_STRING | state, id, itemText);
        }
    }
}
