// The authors' text that ships as the package's README.txt: its tables of conditions, actions and
// expressions are the module's own menus, with the texts the event list shows and the titles
// under which parameters are asked, and its messages and version are the module's.
#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "checks/tests/support/editor_support.h"
#include "checks/tests/support/module_fixture.h"

namespace {

std::string SourceFile(const char* relative) {
    std::string text;
    const std::string path = std::string(HISCORE_SOURCE_DIR) + "/" + relative;
    EXPECT_TRUE(ReadTextFile(path, text)) << path;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The guide as one line, each run of spaces and line ends one space, so that a sentence is
// found wherever its lines were broken.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n';
        if (!space) {
            line += c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    return line;
}

// The entries of one section of the guide ("Conditions", underlined): each begins with its menu
// text in quotes, indented by two spaces, and runs to the next entry or section. The entries'
// menu texts in the guide's order, when asked for.
std::map<std::string, std::string> GuideEntries(const std::string& guide, const char* section,
                                                std::vector<std::string>* order = nullptr) {
    std::map<std::string, std::string> entries;
    const std::string heading = std::string("\n") + section + "\n---";
    size_t at = guide.find(heading);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the guide has no section " << section;
        return entries;
    }
    std::istringstream lines(guide.substr(guide.find('\n', at + heading.size()) + 1));
    std::string line;
    std::string current;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != ' ') {
            break; // the next section's heading
        }
        if (line.rfind("  \"", 0) == 0) {
            const size_t end = line.find('"', 3);
            current = line.substr(3, end - 3);
            entries[current];
            if (order != nullptr) {
                order->push_back(current);
            }
        }
        if (!current.empty()) {
            entries[current] += line + "\n";
        }
    }
    return entries;
}

struct Family {
    const char* section;
    uint16_t menu;
    int firstId;
    int firstString;
    bool digits; // the event list's text begins with two digits that the host reads
    uint16_t title;
};

const Family kFamilies[] = {
    {"Conditions", 20001, 26000, 28000, true, entry::kGetConditionTitle},
    {"Actions", 20000, 25000, 28200, true, entry::kGetActionTitle},
    {"Expressions", 20002, 27000, 28400, false, entry::kGetExpressionTitle},
};

void Leaves(const std::vector<MenuNode>& items, std::vector<MenuNode>& leaves) {
    for (const MenuNode& item : items) {
        if (item.children.empty()) {
            leaves.push_back(item);
        } else {
            Leaves(item.children, leaves);
        }
    }
}

using GuideTest = ModuleTest;

TEST_F(GuideTest, EachEventOfTheMenusIsInTheGuideWithItsListTextAndTitles) {
    const std::string guide = SourceFile("docs/for-authors.txt");
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.section);
        HMENU bar = LoadMenuA(module.Handle(), MAKEINTRESOURCEA(family.menu));
        ASSERT_NE(bar, nullptr);
        std::vector<MenuNode> items;
        Leaves(ReadMenu(GetSubMenu(bar, 0)), items);
        DestroyMenu(bar);

        const std::map<std::string, std::string> entries = GuideEntries(guide, family.section);
        std::vector<std::string> menuTexts;
        for (const MenuNode& item : items) {
            menuTexts.push_back(item.text);
        }
        std::vector<std::string> guideTexts;
        for (const auto& [text, block] : entries) {
            guideTexts.push_back(text);
        }
        std::sort(menuTexts.begin(), menuTexts.end());
        EXPECT_EQ(guideTexts, menuTexts);

        for (const MenuNode& item : items) {
            const auto found = entries.find(item.text);
            if (found == entries.end()) {
                continue;
            }
            const std::string& block = found->second;
            const int code = item.id - family.firstId;
            char listed[256] = {};
            ASSERT_GT(LoadStringA(module.Handle(), static_cast<UINT>(family.firstString + code),
                                  listed, sizeof listed),
                      0)
                << item.text;
            const std::string shown = family.digits ? std::string(listed + 2) : listed;
            EXPECT_NE(block.find("listed as \"" + shown + "\""), std::string::npos)
                << item.text << " is listed as \"" << shown << "\"\n"
                << block;
            // A parameter asked under a title of its own names it.
            for (uint32_t parameter = 0; parameter < 2; ++parameter) {
                char title[256] = {};
                if (family.title == entry::kGetExpressionTitle) {
                    module.Get<entry::ExpressionTitle>(family.title)(0, static_cast<uint32_t>(code),
                                                                     title, sizeof title);
                } else {
                    module.Get<entry::EventTitle>(family.title)(0, static_cast<uint32_t>(code),
                                                                parameter, title, sizeof title);
                }
                if (item.text != title) {
                    EXPECT_NE(block.find(std::string("(\"") + title + "\")"), std::string::npos)
                        << item.text << " asks under \"" << title << "\"\n"
                        << block;
                }
            }
        }
    }
}

// The messages an author may meet, and the players' dialog's title, as the module shows them.
TEST_F(GuideTest, TheGuideQuotesTheModulesMessages) {
    const std::string guide = SourceFile("docs/for-authors.txt");
    const auto text = [&](UINT id) {
        char buffer[256] = {};
        LoadStringA(module.Handle(), id, buffer, sizeof buffer);
        return std::string(buffer);
    };
    for (UINT id : {20116u, 20117u, 20118u}) {
        const std::string message = text(id);
        ASSERT_FALSE(message.empty()) << id;
        EXPECT_NE(guide.find("\"" + message + "\""), std::string::npos) << message;
    }
    EXPECT_NE(guide.find("\"Hi-score - " + text(20120) + "\""), std::string::npos);
}

// The action menu's five actions of its own and its two submenus, as the module's menu holds
// them, and as the guide says they stand: in the overview of the events, and in each entry.
TEST_F(GuideTest, TheGuideSaysWhichActionsSitInWhichSubmenu) {
    const std::vector<std::string> ownActions = {"Ask for a player's name", "Insert a hiscore",
                                                 "Reset", "Change one name", "Change one score"};
    const std::map<std::string, std::vector<std::string>> submenus = {
        {"Position", {"Select position...", "Set Horizontal Position", "Set Vertical Position"}},
        {"Visibility", {"Make object invisible", "Make object reappear"}},
    };
    HMENU bar = LoadMenuA(module.Handle(), MAKEINTRESOURCEA(20000));
    ASSERT_NE(bar, nullptr);
    const std::vector<MenuNode> menu = ReadMenu(GetSubMenu(bar, 0));
    DestroyMenu(bar);
    std::vector<std::string> own;
    std::map<std::string, std::vector<std::string>> held;
    for (const MenuNode& item : menu) {
        if (item.children.empty()) {
            own.push_back(item.text);
        }
        for (const MenuNode& child : item.children) {
            held[item.text].push_back(child.text);
        }
    }
    EXPECT_EQ(own, ownActions);
    EXPECT_EQ(held, submenus);

    const std::string guide = SourceFile("docs/for-authors.txt");
    const std::string events = OneLine(guide);
    EXPECT_NE(events.find("The action menu holds the first five actions below and two submenus: "
                          "the submenu \"Position\" holds \"Select position...\", \"Set "
                          "Horizontal Position\" and \"Set Vertical Position\", and the submenu "
                          "\"Visibility\" holds \"Make object invisible\" and \"Make object "
                          "reappear\"."),
              std::string::npos);
    std::vector<std::string> order;
    const std::map<std::string, std::string> entries = GuideEntries(guide, "Actions", &order);
    ASSERT_GE(order.size(), ownActions.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5), ownActions);
    for (const std::string& action : ownActions) {
        const auto found = entries.find(action);
        ASSERT_NE(found, entries.end()) << action;
        EXPECT_EQ(found->second.find("in the submenu"), std::string::npos) << found->second;
    }
    for (const auto& [submenu, actions] : submenus) {
        for (const std::string& action : actions) {
            const auto found = entries.find(action);
            ASSERT_NE(found, entries.end()) << action;
            EXPECT_NE(found->second.find("\n      in the submenu \"" + submenu + "\"\n"),
                      std::string::npos)
                << found->second;
        }
    }
}

// A new object, as CreateObject makes it with the author's OK, has 20 default entries "Empty" with
// 0, and the table of a game that has stored nothing shows them in every row.
TEST_F(GuideTest, ANewObjectsTableIsTheGuidesTwentyEmptyEntries) {
    const std::string guide = OneLine(SourceFile("docs/for-authors.txt"));
    EXPECT_NE(guide.find("A new object has 20 entries \"Empty\" with 0, so until you change them "
                         "a new game's table shows \"Empty\" and 0 in every row."),
              std::string::npos);

    for (int slot = 0; slot < 20; ++slot) {
        std::strcpy(host.settings->defaultNames[slot], "Before");
        host.settings->defaultScores[slot] = 77;
    }
    StandinSetDialogResult(TRUE, -1); // the setup dialog closed with OK at once
    EXPECT_EQ(module.Get<entry::CreateObject>()(host.context, 0, host.settings), 0u);
    StandinSetDialogResult(FALSE, 0);
    for (int slot = 0; slot < 20; ++slot) {
        EXPECT_STREQ(host.settings->defaultNames[slot], "Empty") << slot;
        EXPECT_EQ(host.settings->defaultScores[slot], 0u) << slot;
    }

    host.settings->count = 20; // every entry shown
    RunObject* object = host.NewObject();
    ASSERT_EQ(Create(object), 0u);
    ClearRecordedCalls();
    EXPECT_EQ(module.Get<entry::DisplayRunObject>()(object), 0u);
    std::vector<std::string> drawn;
    for (const HostCall& call : RecordedCalls("HostDrawText")) {
        drawn.push_back(call.texts.empty() ? "<none>" : call.texts[0]);
    }
    std::vector<std::string> rows(20, "Empty"); // the names' column, then the scores'
    rows.resize(40, "0");
    EXPECT_EQ(drawn, rows);
    EXPECT_EQ(Destroy(object), 0u);
}

INT_PTR CALLBACK InertDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The texts of a dialog's controls, in template order, as its template in the module makes them.
std::vector<std::string> ControlTexts(HMODULE module, int dialogId) {
    std::vector<std::string> texts;
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(dialogId), nullptr, InertDialog, 0);
    if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog " << dialogId;
        return texts;
    }
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        char text[256] = {};
        GetWindowTextA(control, text, sizeof text);
        if (text[0] != '\0') {
            texts.push_back(text);
        }
    }
    DestroyWindow(dialog);
    return texts;
}

// Every label of the dialogs an author meets, as the module's templates have them, is quoted in
// the guide as it stands there.
TEST_F(GuideTest, TheGuideQuotesEveryLabelOfTheDialogsAsTheyShowIt) {
    const struct {
        int id;
        std::vector<std::string> labels;
    } dialogs[] = {
        {20003,
         {"OK", "Cancel", "Font", "Options", "Help", "Show name before score",
          "Hide on start of frame", "Scores", "Check on start of frame", "Don't display scores",
          "Total Number of names", "Length of a name"}},
        {20004, {"OK", "Cancel", "Scores", "Help"}},
        {20005, {"OK", "Cancel", "Name", "Help"}},
        {20006, {"OK", "Name"}},
        {20007, {"Please enter value :", "OK", "Cancel"}},
    };
    const std::string guide = SourceFile("docs/for-authors.txt");
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.id);
        EXPECT_EQ(ControlTexts(module.Handle(), dialog.id), dialog.labels);
        for (const std::string& label : dialog.labels) {
            EXPECT_NE(guide.find("\"" + label + "\""), std::string::npos)
                << "the guide does not quote \"" << label << "\"";
        }
    }
    EXPECT_NE(guide.find("\"Setup hi-score object\""), std::string::npos);
    // The names the host's list of objects shows.
    char text[256] = {};
    for (const auto& [id, shown] :
         {std::pair<UINT, const char*>{2, "Hi-scores"}, {3, "Create a new Hi-Scores object"}}) {
        LoadStringA(module.Handle(), id, text, sizeof text);
        EXPECT_STREQ(text, shown);
        EXPECT_NE(guide.find(std::string("\"") + shown + "\""), std::string::npos) << shown;
    }
}

std::string ProductVersion(HMODULE module) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), RT_VERSION);
    if (found == nullptr) {
        return "<none>";
    }
    const DWORD size = SizeofResource(module, found);
    std::vector<uint8_t> block(size * 2);
    std::memcpy(block.data(), LockResource(LoadResource(module, found)), size);
    using Query = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("version.dll"), "VerQueryValueA")));
    void* value = nullptr;
    UINT length = 0;
    if (query == nullptr ||
        !query(block.data(), "\\StringFileInfo\\040904E4\\ProductVersion", &value, &length)) {
        return "<none>";
    }
    return std::string(static_cast<const char*>(value), length > 0 ? length - 1 : 0);
}

// The guide, the list of changes and the DLL name one release.
TEST_F(GuideTest, TheGuideAndTheChangesNameTheReleaseOfTheModule) {
    const std::string version = ProductVersion(module.Handle());
    EXPECT_EQ(version, "2.0.0");
    const std::string guide = SourceFile("docs/for-authors.txt");
    EXPECT_EQ(guide.substr(0, guide.find('\n')),
              "Hi-score table object (hiscore.dll), version " + version);
    EXPECT_NE(guide.find("  Version " + version + "."), std::string::npos);
    const std::string changes = SourceFile("CHANGELOG.md");
    EXPECT_NE(changes.find("\n## " + version + "\n"), std::string::npos);
    // It ships to authors, who have neither the source tree nor its commands.
    for (const char* maintainers : {"CMakeLists", "./demo", "./test", "sandbox"}) {
        EXPECT_EQ(changes.find(maintainers), std::string::npos) << maintainers;
    }
}

// What the guide says the DLL needs is what its header says: a 32-bit DLL for Windows 4.0 on.
TEST_F(GuideTest, TheGuideSaysWhatWindowsTheDllIsFor) {
    const auto* base = reinterpret_cast<const uint8_t*>(module.Handle());
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    EXPECT_EQ(nt->FileHeader.Machine, 0x014c);   // i386
    EXPECT_EQ(nt->OptionalHeader.Magic, 0x010b); // PE32
    EXPECT_EQ(nt->OptionalHeader.MajorSubsystemVersion, 4);
    EXPECT_EQ(nt->OptionalHeader.MinorSubsystemVersion, 0);
    EXPECT_EQ(nt->OptionalHeader.MajorOperatingSystemVersion, 4);
    EXPECT_EQ(nt->OptionalHeader.MinorOperatingSystemVersion, 0);
    const std::string guide = OneLine(SourceFile("docs/for-authors.txt"));
    EXPECT_NE(guide.find("hiscore.dll is a 32-bit Windows DLL, for a host that is a 32-bit "
                         "program; a 64-bit program cannot load it."),
              std::string::npos);
    EXPECT_NE(
        guide.find("from Windows NT 4.0 and Windows 2000 on: its header asks for Windows 4.0"),
        std::string::npos);
}

} // namespace
