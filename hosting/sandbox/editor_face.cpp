/*
 * Plays the host editor's part towards the module, calling its editor entry points with the
 * session's context and settings. Most methods ask Require first and return false, with a line in
 * the log, when the module lacks the entry point; their output is then left as it was. The calls
 * share one settings record, so what the module changes there in one call is what the next call
 * and PrintSettings see. PrintMenus walks the condition, action and expression menus with one set
 * of templates, from PrintFamily to PrintItems to PrintParameters.
 */
#include "hosting/sandbox/editor_face.h"

#include <algorithm>
#include <cstring>

#include "hiscore/host/numbers.h"
#include "hiscore/win32/owned.h"
#include "hosting/sandbox/parameters.h"

namespace {

// Size of the buffers for menu texts, titles and displayed strings, the closing null included.
constexpr int kTextBytes = 256;

std::string MenuText(HMENU menu, int position) {
    char text[kTextBytes] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The event editor's entry points for one family of events: its menu, the code of a menu item,
// the code's parameters, their titles, and the code as the event list shows it.
struct Conditions {
    static constexpr const char* kName = "conditions";
    using Menu = entry::GetConditionMenu;
    using CodeFromMenu = entry::GetConditionCodeFromMenu;
    using Infos = entry::GetConditionInfos;
    using Title = entry::GetConditionTitle;
    using String = entry::GetConditionString;
};

// Has the same member names as Conditions, which is what lets PrintFamily and PrintItems take
// either as their Family.
struct Actions {
    static constexpr const char* kName = "actions";
    using Menu = entry::GetActionMenu;
    using CodeFromMenu = entry::GetActionCodeFromMenu;
    using Infos = entry::GetActionInfos;
    using Title = entry::GetActionTitle;
    using String = entry::GetActionString;
};

// Title differs from the other two families: its entry point takes no parameter index, and that
// type selects the second PrintParameters.
struct Expressions {
    static constexpr const char* kName = "expressions";
    using Menu = entry::GetExpressionMenu;
    using CodeFromMenu = entry::GetExpressionCodeFromMenu;
    using Infos = entry::GetExpressionInfos;
    using Title = entry::GetExpressionTitle;
    using String = entry::GetExpressionString;
};

void PrintParameter(Log& log, const std::string& indent, int k, const char* kind,
                    const char* title) {
    log.Line("%s    parameter %d (%s): \"%s\"", indent.c_str(), k + 1, kind, title);
}

// A condition or an action has two parameters, each of its own kind and with a title of its own.
void PrintParameters(Log& log, const std::string& indent, entry::EventTitle title,
                     const EventInfo& info, uint32_t code) {
    for (int k = 0; k < 2; ++k) {
        // A kind of 0 is skipped and does not end the loop, so a second parameter without a first
        // is still printed, as parameter 2.
        if (info.parameterKinds[k] == 0) {
            continue;
        }
        // Cleared for each parameter, so that a title the module leaves unwritten prints as empty
        // and not as the one before it.
        char text[kTextBytes] = {};
        title(0, code, static_cast<uint32_t>(k), text, sizeof text);
        PrintParameter(log, indent, k, KindOf(info.parameterKinds[k]).name, text);
    }
}

// An expression has one, a number, under the expression's own title.
void PrintParameters(Log& log, const std::string& indent, entry::ExpressionTitle title,
                     const EventInfo& info, uint32_t code) {
    if (info.parameterKinds[0] == 0) {
        return;
    }
    char text[kTextBytes] = {};
    title(0, code, text, sizeof text);
    PrintParameter(log, indent, 0, "number", text);
}

// Prints a menu level and calls itself for submenus, one depth further. Depth 1 indents by 2
// spaces, depth 2 by 4, and parameter lines by 4 more than their item.
template <typename Family>
void PrintItems(const ModuleBinding& module, Log& log, HMENU menu, int depth) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const std::string text = MenuText(menu, position);
        HMENU sub = GetSubMenu(menu, position);
        // Handled before the id is read, because GetMenuItemID has no id to give for an item that
        // opens a submenu.
        if (sub != nullptr) {
            log.Line("%s%s >", indent.c_str(), text.c_str());
            PrintItems<Family>(module, log, sub, depth + 1);
            continue;
        }
        const UINT id = GetMenuItemID(menu, position);
        // The code is the low 16 bits read as a signed number: 0xffff becomes -1, which means the
        // item has no code, while 0x00010005 becomes 5.
        const int16_t code =
            static_cast<int16_t>(module.Get<typename Family::CodeFromMenu>()(0, id) & 0xffff);
        if (code < 0) {
            log.Line("%s%u \"%s\": no code", indent.c_str(), id, text.c_str());
            continue;
        }
        const uint32_t c = static_cast<uint32_t>(code);
        const EventInfo* info = module.Get<typename Family::Infos>()(0, c);
        char display[kTextBytes] = {};
        module.Get<typename Family::String>()(0, c, display, sizeof display);
        log.Line("%s%u \"%s\": code %d, shown as \"%s\"", indent.c_str(), id, text.c_str(), code,
                 display);
        // Without an info record the item keeps its line above, but its parameters cannot be
        // listed.
        if (info != nullptr) {
            // The type of the title entry point picks the overload: two titled parameters for
            // conditions and actions, one for expressions.
            PrintParameters(log, indent, module.Get<typename Family::Title>(), *info, c);
        }
    }
}

template <typename Family> void PrintFamily(const ModuleBinding& module, Log& log) {
    log.Line("%s menu:", Family::kName);
    for (uint16_t needed :
         {Family::Menu::kOrdinal, Family::CodeFromMenu::kOrdinal, Family::Infos::kOrdinal,
          Family::Title::kOrdinal, Family::String::kOrdinal}) {
        // The five entry points are checked before the menu is asked for, so PrintItems can call
        // them without checks. The first one missing is logged in place of the family's items.
        if (!module.Has(needed)) {
            log.Text("  " + ModuleBinding::MissingText(needed));
            return;
        }
    }
    // The popup is the host's from now on.
    const UniqueMenu menu(module.Get<typename Family::Menu>()(0, 0, 0));
    if (!menu) {
        log.Line("  %s gave no menu", EntryPointNameOf(Family::Menu::kOrdinal));
        return;
    }
    PrintItems<Family>(module, log, menu.get(), 1);
}

} // namespace

EditorFace::EditorFace(ModuleBinding& module, HostSession& host, Log& log)
    : module_(module), host_(host), log_(log) {}

// Guards the calls below: Get is used on an entry point after this has found it present.
bool EditorFace::Require(uint16_t ordinal) {
    if (module_.Has(ordinal)) {
        return true;
    }
    log_.Text(ModuleBinding::MissingText(ordinal));
    return false;
}

// True says that the entry point was called; whether it succeeded is for the caller to read from
// the result.
bool EditorFace::NewObject(uint32_t& result) {
    if (!Require(entry::kCreateObject)) {
        return false;
    }
    result = module_.Get<entry::CreateObject>()(host_.context, 0, host_.settings);
    return true;
}

bool EditorFace::Setup(uint32_t& result) {
    if (!Require(entry::kSelectPopup)) {
        return false;
    }
    // Sends the same command id that ObjectMenu gives its "Setup..." item, as if that item had
    // been picked.
    result =
        module_.Get<entry::SelectPopup>()(host_.context, kSetupCommand, 0, 0, host_.settings, 0, 0);
    return true;
}

// Does not check for AppendPopup itself: Popup does so before calling, and another caller would
// have to as well.
UniqueMenu EditorFace::ObjectMenu() {
    // The editor's own commands for an object, before the module has its say.
    UniqueMenu menu(CreatePopupMenu());
    AppendMenuA(menu.get(), MF_STRING, kHostEditCommand, "Edit");
    AppendMenuA(menu.get(), MF_STRING, kSetupCommand, "Setup...");
    AppendMenuA(menu.get(), MF_STRING, kHostDeleteCommand, "Delete");
    // Comes after the editor's own items, so the module gets a menu that already holds them and
    // can add to it or change it.
    module_.Get<entry::AppendPopup>()(0, menu.get(), 0, 0, 0);
    return menu;
}

bool EditorFace::Popup(std::vector<std::string>& items) {
    if (!Require(entry::kAppendPopup)) {
        return false;
    }
    const UniqueMenu menu = ObjectMenu();
    // Cleared once the entry point is known to be there; until then the caller's list is
    // untouched.
    items.clear();
    for (int position = 0; position < GetMenuItemCount(menu.get()); ++position) {
        // Each item reads as its id, a space and its text. An item that opens a submenu would show
        // 4294967295, the -1 of GetMenuItemID as an unsigned number.
        items.push_back(std::to_string(GetMenuItemID(menu.get(), position)) + " " +
                        MenuText(menu.get(), position));
    }
    return true;
}

bool EditorFace::ObjectRect(int left, int top, RECT& rect) {
    if (!Require(entry::kGetObjectRect)) {
        return false;
    }
    // Just the corner is given; right and bottom go in as 0 for the module to fill in from the
    // settings.
    rect = RECT{left, top, 0, 0};
    module_.Get<entry::GetObjectRect>()(0, &rect, 0, host_.settings);
    return true;
}

bool EditorFace::Resize(int width, int height) {
    if (!Require(entry::kModifyObject)) {
        return false;
    }
    ObjectSizeRecord size{};
    // The record holds 16-bit sizes, so width and height must lie within -32768 to 32767 to arrive
    // unchanged.
    size.width = static_cast<int16_t>(width);
    size.height = static_cast<int16_t>(height);
    module_.Get<entry::ModifyObject>()(0, host_.settings, 0, 0, 0, &size);
    return true;
}

bool EditorFace::Preview(HDC dc, int left, int top) {
    if (!Require(entry::kEditorDisplay)) {
        return false;
    }
    // The context and the display handle in it last for this call alone, so the module must not
    // keep them.
    EditorDrawContext context{};
    context.fontServices = host_.fontServices;
    const UniqueStandinDisplay display(StandinCreateDisplay(dc, host_.context->editorWindow));
    context.displayHandle = display.get();
    const int32_t place[4] = {left, top, 0, 0};
    module_.Get<entry::EditorDisplay>()(&context, 0, 0, host_.settings, place);
    // GDI may hold drawing calls back in a batch; flushing puts them into the target before the
    // caller reads its pixels.
    GdiFlush();
    return true;
}

bool EditorFace::Describe(const char* text, std::string& description) {
    if (!Require(entry::kGetDesc)) {
        return false;
    }
    // The call passes no buffer size, so this constant has to cover the longest description the
    // module writes.
    std::vector<char> buffer(kDescriptionBufferBytes, '\0');
    module_.Get<entry::GetDesc>()(0, buffer.data(), 0, text, 0, 0);
    // Ends the string inside the buffer even when the module has filled it to the last byte.
    buffer.back() = '\0';
    description = buffer.data();
    return true;
}

bool EditorFace::Icon(UniqueBitmap& icon) {
    if (!Require(entry::kMakeIcon)) {
        return false;
    }
    // Room to spare: the module says how much it writes only by writing it.
    static uint8_t buffer[4096];
    // The buffer is static and still holds the previous icon. Being shared, it also rules out two
    // calls at the same time.
    std::memset(buffer, 0, sizeof buffer);
    // Here 0 means success, unlike the true and false of the methods around it.
    if (module_.Get<entry::MakeIcon>()(0, buffer, 0, 0, 0) != 0) {
        log_.Line("MakeIcon failed");
        return false;
    }
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(buffer);
    // The buffer holds a header, a full colour table and then the pixels. At 4 bits a pixel there
    // are 16 colours, so with a 40-byte header the pixels start at 40 + 16 * 4 = 104; above 8 bits
    // there is no table and they follow the header.
    const uint32_t colours = header->biBitCount <= 8 ? (1u << header->biBitCount) : 0;
    const uint8_t* bits = buffer + header->biSize + colours * sizeof(RGBQUAD);
    const UniqueWindowDc screen = GetWindowDc(nullptr);
    // The bitmap is made in the screen's format from a copy of the pixels, so it stays valid when
    // the buffer is used again.
    icon.reset(CreateDIBitmap(screen.get().dc, header, CBM_INIT, bits,
                              reinterpret_cast<const BITMAPINFO*>(buffer), DIB_RGB_COLORS));
    return static_cast<bool>(icon);
}

bool EditorFace::Cursor(HCURSOR& cursor) {
    if (!Require(entry::kGetObjectCursor)) {
        return false;
    }
    // A null cursor is passed on with a true result, so the caller has to test the handle.
    cursor = module_.Get<entry::GetObjectCursor>()(0, 0, 0, 0);
    return true;
}

bool EditorFace::Infos(uint32_t code, uint32_t& result) {
    if (!Require(entry::kGetInfos)) {
        return false;
    }
    result = module_.Get<entry::GetInfos>()(code);
    return true;
}

void EditorFace::PrintSettings() {
    const EditStructure& s = *host_.settings;
    log_.Line("settings: %d entries shown, names cut to %d, options %u, colour 0x%06lx, "
              "%d x %d, font %d x %d",
              s.count, s.nameLength, s.options, static_cast<unsigned long>(s.colour), s.width,
              s.height, s.font.height, s.font.width);
    // The names' column is as wide as the longest name, so that the scores stay in theirs.
    int width = 24;
    // Bounded by the table as well as by the count, so a count larger than the table does not read
    // past its end.
    for (int slot = 0; slot < s.count && slot < kTableSize; ++slot) {
        // A name that fills its field has no closing null, hence the bounded length.
        width = std::max(width, static_cast<int>(strnlen(s.defaultNames[slot], kNameBytes)));
    }
    for (int slot = 0; slot < s.count && slot < kTableSize; ++slot) {
        // The extra byte stays 0 and closes a name that uses the whole field.
        char name[kNameBytes + 1] = {};
        std::memcpy(name, s.defaultNames[slot], kNameBytes);
        // The star takes the column width from the arguments: 24, or the longest name's length if
        // that is more. Slots count from 0 and are printed from 1.
        log_.Line("  default %2d. %-*s %10u", slot + 1, width, name, s.defaultScores[slot]);
    }
}

// The families are independent: one that lacks an entry point logs that and the next is still
// printed.
void EditorFace::PrintMenus() {
    PrintFamily<Conditions>(module_, log_);
    PrintFamily<Actions>(module_, log_);
    PrintFamily<Expressions>(module_, log_);
}
