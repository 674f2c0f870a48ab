// A menu the editor's entry points hand out, read back as a tree.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "hiscore/host/records.h"
#include "hiscore/host/entry_points.h"

// One menu item as the host reads it: a sub-menu has id -1 and children.
struct MenuNode {
    int id;
    std::string text;
    UINT state; // check, grey and disable bits
    std::vector<MenuNode> children;

    bool operator==(const MenuNode&) const = default;
};

inline std::vector<MenuNode> ReadMenu(HMENU menu) {
    std::vector<MenuNode> items;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        char text[256] = {};
        GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, position, MF_BYPOSITION);
        MenuNode node{static_cast<int>(GetMenuItemID(menu, position)),
                      text,
                      state & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR),
                      {}};
        // Systems differ in whether a separator also reads as greyed.
        if (node.state & MF_SEPARATOR) {
            node.state = MF_SEPARATOR;
        }
        if (HMENU sub = GetSubMenu(menu, position)) {
            node.children = ReadMenu(sub);
        }
        items.push_back(node);
    }
    return items;
}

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
    static const std::vector<MenuNode> items = {
        {26000, "Has player a hiscore?", 0, {}},
        {26001, "Is visible ?", 0, {}},
    };
    return items;
}

inline const std::vector<MenuNode>& ActionItems() {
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
    static const std::vector<MenuNode> items = {
        {27000, "Hiscore value", 0, {}},
        {27001, "Hiscore name", 0, {}},
        {27002, "X Position of hiscore table", 0, {}},
        {27003, "Y Position of hiscore table", 0, {}},
    };
    return items;
}
