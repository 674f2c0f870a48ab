// The event editor's view of the object: its menus, the codes of their items, the EventInfo
// entries, the parameter titles and the display texts.
#include <array>

#include "hiscore/editor/menu_copy.h"
#include "checks/tests/support/editor_support.h"
#include "checks/tests/support/module_fixture.h"

namespace {

using namespace entry;
using EventMenuTest = ModuleTest;

// One row holds all that the looping tests need for a family: its entry point numbers, the id of
// its first menu item and the number of its codes. An item's code is its id less firstId, so valid
// codes run from 0 to count - 1.
struct Family {
    const char* name;
    uint16_t menu;
    uint16_t codeFromMenu;
    uint16_t infos;
    uint16_t title;
    uint16_t string;
    int firstId;
    int count;
    const std::vector<MenuNode>& (*items)();
};

// The order is part of the data: the tests of infos and display strings walk these rows by index
// beside their own arrays of conditions, actions and expressions, with a fixed bound of 3. A new
// or moved row needs the same change there.
const Family kFamilies[] = {
    {"conditions", kGetConditionMenu, kGetConditionCodeFromMenu, kGetConditionInfos,
     kGetConditionTitle, kGetConditionString, 26000, 2, ConditionItems},
    {"actions", kGetActionMenu, kGetActionCodeFromMenu, kGetActionInfos, kGetActionTitle,
     kGetActionString, 25000, 10, ActionItems},
    {"expressions", kGetExpressionMenu, kGetExpressionCodeFromMenu, kGetExpressionInfos,
     kGetExpressionTitle, kGetExpressionString, 27000, 4, ExpressionItems},
};

TEST_F(EventMenuTest, EachMenuIsANewPopupHoldingTheFamilysItems) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        HMENU first = module.Get<entry::EventMenu>(family.menu)(0, 0, 0);
        // Other arguments than in the first call, yet the same items are expected below: the menu
        // must not depend on them.
        HMENU second = module.Get<entry::EventMenu>(family.menu)(7, 7, 7);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_TRUE(IsMenu(first));
        EXPECT_EQ(ReadMenu(first), family.items());
        // The host owns each copy: destroying one leaves the other whole.
        EXPECT_TRUE(DestroyMenu(first));
        // Reading the second menu after the first is gone would show a sub-menu shared between the
        // two, since DestroyMenu also destroys the sub-menus attached to a menu.
        EXPECT_EQ(ReadMenu(second), family.items());
        EXPECT_TRUE(DestroyMenu(second));
    }
}

TEST_F(EventMenuTest, EveryItemOfAMenuMapsToItsCodeAndNothingElseDoes) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        auto codeOf = module.Get<entry::CodeFromMenu>(family.codeFromMenu);
        for (int code = 0; code < family.count; ++code) {
            EXPECT_EQ(codeOf(0, static_cast<uint32_t>(family.firstId + code)),
                      static_cast<uint32_t>(code));
        }
        // The ids on both sides of the range come first, for the actions 24999 and 25010. The -1
        // becomes 0xffffffff in the cast, so its low half is 65535 and lies outside as well.
        for (int id : {family.firstId - 1, family.firstId + family.count, 0, -1, 2006}) {
            EXPECT_EQ(codeOf(0, static_cast<uint32_t>(id)), 0xffffu) << id;
        }
        // Only the low half of the argument is the id.
        EXPECT_EQ(codeOf(0, 0x10000u + static_cast<uint32_t>(family.firstId + 1)), 1u);
    }
    // The families' ranges must stay apart: 25009 is the last of the ten actions and gives 9,
    // while 26000, the first condition, is no action although it would be code 0 in its own
    // family.
    auto actionCode = module.Get<entry::GetActionCodeFromMenu>();
    EXPECT_EQ(actionCode(0, 25009), 9u);
    EXPECT_EQ(actionCode(0, 26000), 0xffffu);
    EXPECT_EQ(module.Get<entry::GetConditionCodeFromMenu>()(0, 26002), 0xffffu);
    EXPECT_EQ(module.Get<entry::GetExpressionCodeFromMenu>()(0, 25000), 0xffffu);
}

TEST_F(EventMenuTest, InfosAreTheTablesEntriesAndNullOutsideThem) {
    using Words = std::array<uint16_t, 6>;
    const std::vector<Words> conditions = {{0, 0x0220, 12, 0, 0, 0}, {1, 0x0220, 0, 0, 0, 0}};
    // The first word of an entry is its own code. The last two words of action 9 are the string
    // ids of its titles in the order of its parameters: 20125 asks for the score (parameter 0),
    // 20124 for the name (parameter 1). Entries with 0 there have no title of their own, so action
    // 4 is asked under its menu text.
    const std::vector<Words> actions = {
        {0, 0, 12, 0, 0, 0},          {1, 0, 0, 0, 0, 0},   {2, 0, 0, 0, 0, 0},
        {3, 0, 0, 0, 0, 0},           {4, 0, 22, 45, 0, 0}, {5, 0, 22, 22, 0, 0},
        {6, 0, 16, 0, 0, 0},          {7, 0, 22, 0, 0, 0},  {8, 0, 22, 0, 0, 0},
        {9, 0, 22, 45, 20125, 20124},
    };
    const std::vector<Words> expressions = {
        {0, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}};
    const std::vector<Words>* expected[] = {&conditions, &actions, &expressions};
    for (int f = 0; f < 3; ++f) {
        const Family& family = kFamilies[f];
        SCOPED_TRACE(family.name);
        auto infoOf = module.Get<entry::EventInfos>(family.infos);
        // The base for the address check in the loop. Should it be null, the first round asks for
        // code 0 again and its ASSERT stops the test.
        const EventInfo* first = infoOf(0, 0);
        for (int code = 0; code < family.count; ++code) {
            const EventInfo* info = infoOf(0, static_cast<uint32_t>(code));
            ASSERT_NE(info, nullptr) << code;
            EXPECT_EQ(info, first + code) << "entries lie one after another";
            Words words;
            // The entry is compared as six raw 16-bit words, so the test fixes the layout in
            // memory and not just the values of named fields.
            std::memcpy(words.data(), info, sizeof words);
            EXPECT_EQ(words, (*expected[f])[static_cast<size_t>(code)]) << code;
        }
        // The first code past the end, then 0xffff, which the code-from-menu entry points give for
        // an unknown id: passed on to here, that answer must end in null and not in an address far
        // behind the table.
        for (uint32_t code : {static_cast<uint32_t>(family.count), 0xffffu, 0xffffffffu, 100u}) {
            EXPECT_EQ(infoOf(0, code), nullptr) << code;
        }
    }
}

// One call for a text and what it should give. The parameter counts only where withParameter is
// set; the other rows carry a 0 that is not passed.
struct TextCase {
    uint16_t entry;
    bool withParameter;
    uint32_t code;
    uint32_t parameter;
    const char* text;
};

// Brings the two call shapes under one loop. Titles of conditions and actions take a parameter
// between code and buffer; expression titles and all display strings do not, so they go through
// EventString. A row with the wrong flag would put the parameter where the buffer belongs, or the
// buffer where the parameter belongs.
uint32_t CallText(const LoadedModule& module, const TextCase& c, char* buffer, uint32_t size) {
    if (c.withParameter) {
        return module.Get<entry::EventTitle>(c.entry)(0, c.code, c.parameter, buffer, size);
    }
    return module.Get<entry::EventString>(c.entry)(0, c.code, buffer, size);
}

TEST_F(EventMenuTest, TitlesAreTheMenuTextsButForInsertAHiscore) {
    // Only action 9 changes its title with the parameter. Action 4 is asked with 0 and 1 to show
    // that both give the same menu text.
    const TextCase cases[] = {
        {kGetActionTitle, true, 9, 0, "Please enter score value..."},
        {kGetActionTitle, true, 9, 1, "Please enter player's name..."},
        {kGetActionTitle, true, 4, 0, "Change one name"},
        {kGetActionTitle, true, 4, 1, "Change one name"},
        {kGetActionTitle, true, 0, 0, "Ask for a player's name"},
        // Items of the sub-menus are found too.
        {kGetActionTitle, true, 6, 0, "Select position..."},
        {kGetActionTitle, true, 2, 1, "Make object reappear"},
        {kGetConditionTitle, true, 1, 0, "Is visible ?"},
        {kGetConditionTitle, true, 0, 0, "Has player a hiscore?"},
        {kGetExpressionTitle, false, 2, 0, "X Position of hiscore table"},
        {kGetExpressionTitle, false, 3, 0, "Y Position of hiscore table"},
    };
    for (const TextCase& c : cases) {
        char buffer[100];
        // Filled with a letter and not with zeros, so that the terminator EXPECT_STREQ stops at
        // has to come from the call.
        std::memset(buffer, 'x', sizeof buffer);
        // The result is the length without the terminator.
        EXPECT_EQ(CallText(module, c, buffer, sizeof buffer), std::strlen(c.text)) << c.text;
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST_F(EventMenuTest, DisplayStringsAreHandedOverWhole) {
    // The two leading digits belong to the text that is handed over and are counted in its length;
    // expressions have none.
    const char* conditions[] = {"01%s has a hiscore", "10Hiscore table %s is visible"};
    const char* actions[] = {"01Ask %s name",
                             "00Hide",
                             "00Show",
                             "00Reset",
                             "01Change name %s to %s",
                             "01Change score %s to %s",
                             "01Set position to %s",
                             "01Set horizontal position to %s",
                             "01Set vertical position to %s",
                             "01Insert hiscore %s and name %s"};
    const char* expressions[] = {"Hiscore(", "Hiscore name$(", "Hiscore X pos(", "Hiscore Y pos("};
    // In the order of kFamilies, as f indexes both. Each inner array needs at least as many texts
    // as the family's count, or the loop reads past its end.
    const char* const* texts[] = {conditions, actions, expressions};
    for (int f = 0; f < 3; ++f) {
        const Family& family = kFamilies[f];
        for (int code = 0; code < family.count; ++code) {
            const char* text = texts[f][code];
            char buffer[100];
            std::memset(buffer, 'x', sizeof buffer);
            EXPECT_EQ(module.Get<entry::EventString>(family.string)(0, static_cast<uint32_t>(code),
                                                                    buffer, sizeof buffer),
                      std::strlen(text));
            EXPECT_STREQ(buffer, text);
        }
    }
}

TEST_F(EventMenuTest, ABufferTooSmallGetsTheStartOfTheText) {
    // The size includes the terminator, so size n leaves room for n - 1 characters, and the result
    // counts what was copied, not what the whole text would need.
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // Only the low half of the size counts: 0x10005 is 5.
    EXPECT_EQ(module.Get<entry::GetActionString>()(0, 4, buffer, 0x10005), 4u);
    EXPECT_STREQ(buffer, "01Ch");
    // Of the five bytes allowed, 0 to 3 hold "01Ch" and 4 the terminator; 5 is the first that must
    // stay untouched.
    EXPECT_EQ(buffer[5], 'x');
    std::memset(buffer, 'x', sizeof buffer);
    // The limit holds for both sources of a title: here the menu text of action 3, below the
    // separate title of action 9, where size 7 just fits "Please" and its terminator.
    EXPECT_EQ(module.Get<entry::GetActionTitle>()(0, 3, 0, buffer, 3), 2u);
    EXPECT_STREQ(buffer, "Re");
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(module.Get<entry::GetActionTitle>()(0, 9, 1, buffer, 7), 6u);
    EXPECT_STREQ(buffer, "Please");
}

TEST_F(EventMenuTest, CodesAndParametersWithoutAnEventGiveAnEmptyText) {
    // Each family is asked for the code equal to its count, the first without an event. A valid
    // code with parameter 2 fails as well, since only 0 and 1 are parameters.
    const TextCase cases[] = {
        {kGetConditionTitle, true, 2, 0, ""},      {kGetConditionTitle, true, 0, 2, ""},
        {kGetConditionTitle, true, 0, ~0u, ""},    {kGetActionTitle, true, 10, 0, ""},
        {kGetActionTitle, true, 0xffff, 0, ""},    {kGetActionTitle, true, 9, 2, ""},
        {kGetExpressionTitle, false, 4, 0, ""},    {kGetExpressionTitle, false, ~0u, 0, ""},
        {kGetConditionString, false, 2, 0, ""},    {kGetActionString, false, 10, 0, ""},
        {kGetActionString, false, 0xffff, 0, ""},  {kGetExpressionString, false, 4, 0, ""},
        {kGetExpressionString, false, 200, 0, ""},
    };
    for (const TextCase& c : cases) {
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(CallText(module, c, buffer, sizeof buffer), 0u)
            << c.entry << " code " << c.code << " parameter " << c.parameter;
        // An empty text is still a written one: the terminator goes into the first byte, and the
        // second keeps its filling.
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_EQ(buffer[1], 'x');
    }
}

TEST_F(EventMenuTest, ABufferOfSizeZeroIsNotWritten) {
    // Codes that have a text, and at the end code 12, which has none: with no room, not even the
    // terminator of an empty text may be written.
    const TextCase cases[] = {
        {kGetConditionTitle, true, 0, 0, ""},   {kGetActionTitle, true, 9, 0, ""},
        {kGetExpressionTitle, false, 0, 0, ""}, {kGetConditionString, false, 0, 0, ""},
        {kGetActionString, false, 9, 0, ""},    {kGetExpressionString, false, 1, 0, ""},
        {kGetActionString, false, 12, 0, ""},
    };
    for (const TextCase& c : cases) {
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        // The low half of 0x10000 is 0. An entry point that took the whole number would see 65536
        // bytes of room and write.
        EXPECT_EQ(CallText(module, c, buffer, 0x10000), 0u) << c.entry << " code " << c.code;
        // Compares all eight bytes by length, because an untouched buffer has no terminator to
        // stop a string comparison.
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
    }
}

TEST_F(EventMenuTest, TheFixedParameterEntryPointsGiveZero) {
    // Small made-up numbers: none is a usable address, so an entry point that read through one
    // would fault instead of giving 0.
    EXPECT_EQ(module.Get<entry::InitParameter>()(1, 2, 3), 0u);
    EXPECT_EQ(module.Get<entry::EditParameter>()(1, 2, 3), 0u);
    EXPECT_EQ(module.Get<entry::GetParameterString>()(1, 2, 3, 4), 0u);
    EXPECT_EQ(module.Get<entry::UpdateEditStructure>()(1, 2), 0u);
    // The zeros come without a recorded call to the host.
    EXPECT_TRUE(RecordedCalls().empty());
}

// Builds a popup from nodes, with the nodes' states.
HMENU BuildMenu(const std::vector<MenuNode>& nodes) {
    // The caller owns the popup. One DestroyMenu on it is enough, as the sub-menus built by the
    // recursion are attached to their parents.
    HMENU menu = CreatePopupMenu();
    for (const MenuNode& node : nodes) {
        // Tested before the id, because a separator's node has id 0 and would otherwise be
        // appended as a text item.
        if (node.state & MF_SEPARATOR) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else if (node.id == -1) {
            // An id of -1 marks a sub-menu. It is built whole first, since AppendMenuA takes its
            // handle in the place of the id.
            AppendMenuA(menu, MF_POPUP | node.state,
                        reinterpret_cast<UINT_PTR>(BuildMenu(node.children)), node.text.c_str());
        } else {
            AppendMenuA(menu, MF_STRING | node.state, static_cast<UINT_PTR>(node.id),
                        node.text.c_str());
        }
    }
    return menu;
}

TEST(CopyMenuItems, CopiesStatesSeparatorsAndSubMenusToAnyDepth) {
    // "Level one" must stay at position 4, counting the separator, because the sub-menu handles
    // are compared there. The deepest item carries two states at once, so a copy that keeps just
    // one of them fails.
    const std::vector<MenuNode> source = {
        {101, "Checked", MF_CHECKED, {}},
        {0, "", MF_SEPARATOR, {}},
        {102, "Greyed", MF_GRAYED, {}},
        {103, "Disabled", MF_DISABLED, {}},
        {-1,
         "Level one",
         0,
         {{201, "Inside one", 0, {}},
          {-1,
           "Level two",
           0,
           {{-1, "Level three", 0, {{401, "Deepest", MF_CHECKED | MF_GRAYED, {}}}},
            {301, "Inside two", 0, {}}}}}},
        {104, "Last", 0, {}},
    };
    HMENU built = BuildMenu(source);
    // Checks BuildMenu and ReadMenu against each other first, so that a difference found later
    // comes from the copying.
    ASSERT_EQ(ReadMenu(built), source) << "the fixture itself";
    HMENU copy = CreatePopupMenu();
    CopyMenuItems(copy, built);
    EXPECT_EQ(ReadMenu(copy), source);
    // The copy's sub-menus are its own.
    EXPECT_NE(GetSubMenu(copy, 4), GetSubMenu(built, 4));
    // Takes the source's sub-menus with it; a copy that had borrowed one of their handles would no
    // longer read back whole.
    DestroyMenu(built);
    EXPECT_EQ(ReadMenu(copy), source);
    DestroyMenu(copy);
}

TEST(CopyMenuItems, CutsALongTextTo79Characters) {
    // Of the 100 characters 79 are kept, which makes 80 bytes with the terminator.
    const std::string longText(100, 'L');
    HMENU built = BuildMenu({{7, longText, 0, {}}});
    HMENU copy = CreatePopupMenu();
    CopyMenuItems(copy, built);
    const std::vector<MenuNode> expected = {{7, longText.substr(0, 79), 0, {}}};
    EXPECT_EQ(ReadMenu(copy), expected);
    DestroyMenu(built);
    DestroyMenu(copy);
}

TEST(CopyMenuItems, AnInvalidSourceCopiesNothing) {
    HMENU copy = CreatePopupMenu();
    CopyMenuItems(copy, nullptr);
    // 0 and not -1: GetMenuItemCount gives -1 for a handle that is no menu, so this also shows
    // that the target is still a valid, empty one.
    EXPECT_EQ(GetMenuItemCount(copy), 0);
    DestroyMenu(copy);
}

} // namespace
