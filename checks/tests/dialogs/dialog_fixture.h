// The editor's dialogs opened through the entry points, with what a test needs to read them and
// to drive them as an author would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hiscore/resources/dialog_ids.h"
#include "checks/tests/support/input_check.h"
#include "hosting/automation/controls.h"
#include "hosting/automation/gui_driver.h"
#include "checks/tests/support/module_fixture.h"

constexpr const char* kSetupCaption = "Setup hi-score object";
constexpr const char* kNameCaption = "New score name";
constexpr const char* kValueCaption = "New score value";

// What a scroll bar shows.
struct ScrollState {
    int minimum;
    int maximum;
    int position;
    bool enabled;
};
bool operator==(const ScrollState& a, const ScrollState& b);
std::ostream& operator<<(std::ostream& out, const ScrollState& state);

HWND Item(HWND dialog, int id);
std::string ItemText(HWND dialog, int id);
ScrollState ScrollOf(HWND dialog, int id);
bool Checked(HWND dialog, int id);
std::vector<std::string> ListRows(HWND dialog, int id);
int ListTop(HWND dialog, int id);
int ListSelection(HWND dialog, int id);

// Waits until the item shows the text; gives what it shows then.
std::string WaitForItemText(HWND dialog, int id, const std::string& wanted);

// The author's hand: clicks on controls, rows and scroll bar parts, through the GUI driver; a
// click that does not land is a failure of the test.
void ClickCentre(HWND window);
void ClickItem(HWND dialog, int id);
void ClickRow(HWND dialog, int listId, int row, bool twice);
// The window that has the keyboard focus in the window's thread.
HWND FocusOf(HWND window);
// Types into the edit box after clicking it and clearing what it held; true once it shows the
// text.
bool TypeInto(HWND dialog, int id, const char* text);
// As TypeInto; when the edit box is full before the end of the text, the whole text is put in.
bool TypeOrFill(HWND dialog, int id, const char* text);
void ClickScrollPart(HWND dialog, int id, ScrollPart part);

class DialogTest : public ModuleTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the entry point on this thread while the driver works the dialogs from another.
    uint32_t CreateObjectDriven(const std::function<void(DWORD)>& driver);
    uint32_t SelectPopupDriven(uint32_t command, const std::function<void(DWORD)>& driver);

    // The setup dialog, waited for and brought to the front.
    HWND WaitForSetup(DWORD ui);
    // Opens the default scores dialog with the setup dialog's "Scores" button.
    HWND OpenScores(DWORD ui, HWND setup);

    std::vector<uint8_t> Bytes() const;

    HWND editor = nullptr;
};
