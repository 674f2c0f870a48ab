// The editor's entry points as the host calls them, and a menu read back as a tree.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "host/records.h"

namespace editor_entry {
using MenuOf = HMENU(__stdcall*)(uint32_t, uint32_t, uint32_t);
using CodeFromMenu = uint32_t(__stdcall*)(uint32_t, uint32_t);
using InfosOf = const EventInfo*(__stdcall*)(uint32_t, uint32_t);
using TitleWithParameter = uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t, char*, uint32_t);
using TitleOrString = uint32_t(__stdcall*)(uint32_t, uint32_t, char*, uint32_t);
using AppendPopup = uint32_t(__stdcall*)(uint32_t, HMENU, uint32_t, uint32_t, uint32_t);
using GetObjectRect = void(__stdcall*)(uint32_t, RECT*, uint32_t, EditStructure*);
using ModifyObject = uint32_t(__stdcall*)(uint32_t, EditStructure*, uint32_t, uint32_t, uint32_t,
                                          const ObjectSizeRecord*);
using MakeIcon = int32_t(__stdcall*)(uint32_t, void*, uint32_t, uint32_t, uint32_t);
using GetObjectCursor = HCURSOR(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t);
using GetDesc = uint32_t(__stdcall*)(uint32_t, char*, uint32_t, const char*, uint32_t, uint32_t);
using GetInfos = uint32_t(__stdcall*)(uint32_t);

// These entry points serve the object as a whole; the ones from 60 on serve the event menus.
constexpr uint16_t kGetInfos = 2;
constexpr uint16_t kMakeIcon = 10;
constexpr uint16_t kGetDesc = 11;
constexpr uint16_t kAppendPopup = 12;
constexpr uint16_t kModifyObject = 15;
constexpr uint16_t kGetObjectCursor = 18;
constexpr uint16_t kGetObjectRect = 19;

// The event entry points come in threes, in the order condition, action, expression: 60 to 62 give
// the menus, 63 to 65 the codes, 66 to 68 the strings, 72 to 74 the titles and 75 to 77 the infos.
// Within a group, the action's number is the condition's plus 1 and the expression's is plus 2.
constexpr uint16_t kGetConditionMenu = 60;
constexpr uint16_t kGetActionMenu = 61;
constexpr uint16_t kGetExpressionMenu = 62;
constexpr uint16_t kGetConditionCodeFromMenu = 63;
constexpr uint16_t kGetActionCodeFromMenu = 64;
constexpr uint16_t kGetExpressionCodeFromMenu = 65;
constexpr uint16_t kGetConditionString = 66;
constexpr uint16_t kGetActionString = 67;
constexpr uint16_t kGetExpressionString = 68;
constexpr uint16_t kGetConditionTitle = 72;
constexpr uint16_t kGetActionTitle = 73;
constexpr uint16_t kGetExpressionTitle = 74;
constexpr uint16_t kGetConditionInfos = 75;
constexpr uint16_t kGetActionInfos = 76;
constexpr uint16_t kGetExpressionInfos = 77;
} // namespace editor_entry

// One menu item as the host reads it: a sub-menu has id -1 and children.
struct MenuNode {
    int id;
    std::string text;
    UINT state; // check, grey and disable bits
    std::vector<MenuNode> children;

    // The comparison goes down through the children and keeps their order, so one check on the
    // top-level lists compares whole trees.
    bool operator==(const MenuNode&) const = default;
};

// Reads the items in their order and calls itself for each sub-menu. For a handle that is no menu
// the count is -1, the loop does not run and the list is empty.
inline std::vector<MenuNode> ReadMenu(HMENU menu) {
    std::vector<MenuNode> items;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        // Zeroed for every item, so one without text gives an empty string and not the text of the
        // item before it. Text longer than 255 characters is cut.
        char text[256] = {};
        GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, position, MF_BYPOSITION);
        // Windows answers 0xFFFFFFFF for an item that opens a sub-menu; the cast turns that into
        // the -1 that the expected trees use.
        MenuNode node{static_cast<int>(GetMenuItemID(menu, position)),
                      text,
                      state & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR),
                      {}};
        // Systems differ in whether a separator also reads as greyed.
        if (node.state & MF_SEPARATOR) {
            // Only the separator bit is kept, so the same menu compares equal on every system.
            node.state = MF_SEPARATOR;
        }
        // The handle is null for a plain item, whose children then stay empty.
        if (HMENU sub = GetSubMenu(menu, position)) {
            node.children = ReadMenu(sub);
        }
        items.push_back(node);
    }
    return items;
}

// GoogleTest finds this function by its name and the type's namespace and uses it when a
// comparison fails. A sub-menu prints with its children inside its own braces, as in {-1
// "Visibility" state 0 {25001 "Make object invisible" state 0} {25002 "Make object reappear" state
// 0}}.
inline void PrintTo(const MenuNode& node, std::ostream* out) {
    *out << "{" << node.id << " \"" << node.text << "\" state " << node.state;
    for (const MenuNode& child : node.children) {
        *out << " ";
        PrintTo(child, out);
    }
    *out << "}";
}

// The popups of the three event menus, as the resources must hold them.
inline const std::vector<MenuNode>& ConditionItems() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<MenuNode> items = {
        {26000, "Has player a hiscore?", 0, {}},
        {26001, "Is visible ?", 0, {}},
    };
    return items;
}

inline const std::vector<MenuNode>& ActionItems() {
    // The order is that of the menu and not of the ids: 25009 stands second, and 25001 comes last
    // but one inside its sub-menu. Sorting this list would break the comparison.
    static const std::vector<MenuNode> items = {
        {25000, "Ask for a player's name", 0, {}},
        {25009, "Insert a hiscore", 0, {}},
        {25003, "Reset", 0, {}},
        {25004, "Change one name", 0, {}},
        {25005, "Change one score", 0, {}},
        {-1,
         "Position",
         0,
         {{25006, "Select position...", 0, {}},
          {25007, "Set Horizontal Position", 0, {}},
          {25008, "Set Vertical Position", 0, {}}}},
        {-1,
         "Visibility",
         0,
         {{25001, "Make object invisible", 0, {}}, {25002, "Make object reappear", 0, {}}}},
    };
    return items;
}

inline const std::vector<MenuNode>& ExpressionItems() {
    // The three kinds use separate id ranges, actions from 25000, conditions from 26000 and
    // expressions from 27000, so no id stands in two of the lists.
    static const std::vector<MenuNode> items = {
        {27000, "Hiscore value", 0, {}},
        {27001, "Hiscore name", 0, {}},
        {27002, "X Position of hiscore table", 0, {}},
        {27003, "Y Position of hiscore table", 0, {}},
    };
    return items;
}
