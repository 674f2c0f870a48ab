// The editor's dialogs opened through the entry points, with what a test needs to read them and
// to drive them as an author would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hiscore/resources/dialog_ids.h"
#include "hosting/automation/gui_driver.h"
#include "hosting/automation/picture.h"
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

// A dialog of the thread whose owner is the given window, with the caption (null: any caption).
HWND WaitForOwnedDialog(DWORD ui, HWND owner, const char* caption = nullptr);
// The text of a message box, without its caption and buttons.
std::string MessageText(HWND box);
// Waits for the message box over the dialog, gives its text and answers it with Enter.
std::string AnswerMessageBox(DWORD ui, HWND owner);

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
enum class ScrollPart { LineBack, PageBack, PageForward, LineForward };
void ClickScrollPart(HWND dialog, int id, ScrollPart part);
// The thumb's centre in the bar's client coordinates, and the point at a thumb position.
POINT ThumbCentre(HWND bar);
POINT PointForPosition(HWND bar, int position);
// The thumb-tracking messages that a dialog's horizontal bar sends it during a drag, each with the
// point of the pointer message it came from and what the edit showed after it. A late pointer
// event of the display can pull the thumb back for a moment, so a value is read against the
// place it came from, never from the edit at some moment.
class ThumbTracking {
  public:
    ThumbTracking(HWND dialog, int editId);
    ~ThumbTracking();
    ThumbTracking(const ThumbTracking&) = delete;
    ThumbTracking& operator=(const ThumbTracking&) = delete;

    struct Track {
        POINT at;
        std::string shown;
    };
    // What the edit showed after tracking at the point of the bar; waits until there was some.
    std::string ShownAt(HWND bar, POINT clientPoint) const;
    // The last tracking so far, its point in the bar's client coordinates.
    Track Last(HWND bar) const;
    // Every tracking so far, "x,y=text" in the bar's client coordinates, for a failure's message.
    std::string Trail(HWND bar) const;

  private:
    UniqueHook hook_;
};
// Saves the window's picture under build/pictures.
void SavePicture(HWND window, const char* name);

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
