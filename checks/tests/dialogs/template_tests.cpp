// The dialog templates and messages as the module's resources hold them, read back as the
// platform's dialog manager reads them.
#include <cwchar>
#include <algorithm>
#include <map>

#include "checks/tests/dialogs/dialog_fixture.h"

namespace {

struct ControlRow {
    int id;
    const char* className;
    const char* text;
    uint32_t style;
    short x, y, cx, cy;
};

struct TemplateTable {
    int id;
    const char* caption;
    uint32_t style;
    short x, y, cx, cy;
    std::vector<ControlRow> controls;
};

const std::vector<TemplateTable> kTemplates = {
    {20003,
     "Setup hi-score object",
     0x90C000C0,
     51,
     46,
     230,
     131,
     {
         {1, "button", "OK", 0x50010001, 5, 110, 50, 14},
         {2, "button", "Cancel", 0x50010000, 90, 110, 50, 14},
         {20100, "button", "Font", 0x50010000, 161, 53, 55, 15},
         {65535, "button", "Options", 0x50000007, 5, 40, 220, 60},
         {20114, "button", "Help", 0x50010000, 175, 110, 50, 14},
         {20101, "button", "Show name before score", 0x50010003, 10, 55, 110, 10},
         {20102, "button", "Hide on start of frame", 0x50010003, 10, 65, 110, 10},
         {20103, "scrollbar", "", 0x50000000, 52, 22, 61, 10},
         {20104, "scrollbar", "", 0x50000000, 167, 22, 58, 10},
         {20105, "edit", "", 0x50810000, 5, 20, 40, 12},
         {20106, "edit", "", 0x50810000, 120, 20, 40, 12},
         {20107, "button", "Scores", 0x50010000, 161, 76, 55, 15},
         {20108, "button", "Check on start of frame", 0x50010003, 10, 75, 110, 10},
         {20109, "button", "Don't display scores", 0x50010003, 10, 85, 110, 10},
         {65535, "static", "Total Number of names", 0x50020000, 20, 10, 80, 8},
         {65535, "static", "Length of a name", 0x50020000, 135, 8, 60, 8},
     }},
    {20004,
     "Setup hi-score object",
     0x90C000C0,
     62,
     42,
     260,
     170,
     {
         {1, "button", "OK", 0x50010001, 5, 150, 50, 14},
         {2, "button", "Cancel", 0x50010000, 105, 150, 50, 14},
         {65535, "button", "Scores", 0x50000007, 5, 10, 250, 135},
         {20114, "button", "Help", 0x50010000, 205, 150, 50, 14},
         {20110, "listbox", "", 0x50800001, 10, 25, 170, 115},
         {20111, "listbox", "", 0x50800001, 185, 25, 50, 115},
         {20112, "scrollbar", "", 0x50000001, 240, 25, 9, 113},
     }},
    {20005,
     "New score name",
     0x90C000C0,
     58,
     47,
     200,
     69,
     {
         {1, "button", "OK", 0x50010001, 5, 50, 50, 14},
         {2, "button", "Cancel", 0x50010000, 75, 50, 50, 14},
         {65535, "button", "Name", 0x50000007, 5, 10, 190, 32},
         {20114, "button", "Help", 0x50010000, 145, 50, 50, 14},
         {20113, "edit", "", 0x50810000, 10, 24, 180, 12},
     }},
    {20007,
     "",
     0x80C000C0,
     29,
     51,
     163,
     69,
     {
         {20121, "edit", "", 0x50810001, 112, 14, 41, 11},
         {20122, "scrollbar", "", 0x50000000, 10, 27, 143, 9},
         {65535, "static", "Please enter value :", 0x50020000, 10, 15, 98, 8},
         {65535, "button", "", 0x50000007, 6, 6, 151, 34},
         {1, "button", "OK", 0x50010001, 6, 49, 70, 14},
         {2, "button", "Cancel", 0x50010000, 85, 50, 70, 14},
     }},
};

// Reads the 16-bit words of a classic dialog template in order.
class TemplateReader {
  public:
    explicit TemplateReader(const uint8_t* start) : start_(start), at_(start) {}

    uint16_t Word() {
        uint16_t value = 0;
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    uint32_t Dword() {
        const uint32_t low = Word();
        return low | (static_cast<uint32_t>(Word()) << 16);
    }
    short Short() { return static_cast<short>(Word()); }
    // A zero-terminated UTF-16 text, in ASCII.
    std::string Text() {
        std::string text;
        for (uint16_t c = Word(); c != 0; c = Word()) {
            text += static_cast<char>(c);
        }
        return text;
    }
    // A name or an ordinal: "#n" for an ordinal.
    std::string NameOrOrdinal() {
        std::memcpy(&peek_, at_, sizeof peek_);
        if (peek_ == 0xffff) {
            Word();
            return "#" + std::to_string(Word());
        }
        return Text();
    }
    void AlignDword() {
        while ((at_ - start_) % 4 != 0) {
            ++at_;
        }
    }
    void Skip(size_t bytes) { at_ += bytes; }

  private:
    const uint8_t* start_;
    const uint8_t* at_;
    uint16_t peek_ = 0;
};

std::string ClassName(const std::string& stored) {
    static const std::map<std::string, std::string> atoms = {
        {"#128", "button"},  {"#129", "edit"},      {"#130", "static"},
        {"#131", "listbox"}, {"#132", "scrollbar"}, {"#133", "combobox"}};
    // A class given by name reads the same to the dialog manager, whatever its case.
    const auto atom = atoms.find(stored);
    std::string name = atom != atoms.end() ? atom->second : stored;
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    return name;
}

using TemplateTest = ModuleTest;

TEST_F(TemplateTest, DialogTemplatesHoldTheirTablesInOrder) {
    for (const TemplateTable& table : kTemplates) {
        SCOPED_TRACE(table.id);
        HRSRC found = FindResourceA(module.Handle(), MAKEINTRESOURCEA(table.id), RT_DIALOG);
        ASSERT_NE(found, nullptr);
        const auto* bytes =
            static_cast<const uint8_t*>(LockResource(LoadResource(module.Handle(), found)));
        ASSERT_NE(bytes, nullptr);
        TemplateReader reader(bytes);
        EXPECT_EQ(reader.Dword(), table.style);
        EXPECT_EQ(reader.Dword(), 0u) << "extended style";
        const uint16_t controls = reader.Word();
        EXPECT_EQ(reader.Short(), table.x);
        EXPECT_EQ(reader.Short(), table.y);
        EXPECT_EQ(reader.Short(), table.cx);
        EXPECT_EQ(reader.Short(), table.cy);
        EXPECT_EQ(reader.NameOrOrdinal(), "") << "menu";
        EXPECT_EQ(reader.NameOrOrdinal(), "") << "class";
        EXPECT_EQ(reader.Text(), table.caption);
        EXPECT_EQ(reader.Word(), 8) << "points";
        EXPECT_EQ(reader.Text(), "Helv");
        ASSERT_EQ(controls, table.controls.size());
        for (const ControlRow& row : table.controls) {
            SCOPED_TRACE(row.text);
            reader.AlignDword();
            EXPECT_EQ(reader.Dword(), row.style);
            EXPECT_EQ(reader.Dword(), 0u) << "extended style";
            EXPECT_EQ(reader.Short(), row.x);
            EXPECT_EQ(reader.Short(), row.y);
            EXPECT_EQ(reader.Short(), row.cx);
            EXPECT_EQ(reader.Short(), row.cy);
            EXPECT_EQ(reader.Word(), row.id);
            EXPECT_EQ(ClassName(reader.NameOrOrdinal()), row.className);
            EXPECT_EQ(reader.NameOrOrdinal(), row.text);
            reader.Skip(reader.Word());
        }
    }
}

TEST_F(TemplateTest, MessagesAndTextsAreInTheStringTable) {
    const std::map<int, std::string> strings = {
        {20115, "Empty"},
        {20116, "Number of scores invalid."},
        {20117, "Size of name invalid."},
        {20118, "Name too long."},
        {20119, "New score value"},
    };
    for (const auto& [id, text] : strings) {
        char loaded[256] = {};
        LoadStringA(module.Handle(), static_cast<UINT>(id), loaded, sizeof loaded);
        EXPECT_EQ(loaded, text) << id;
    }
}

} // namespace
