#include "hiscore/editor/setup_dialog.h"

#include <commdlg.h>

#include "hiscore/editor/editor_dialog.h"
#include "hiscore/editor/help.h"
#include "hiscore/editor/scores_dialog.h"
#include "hiscore/editor/typed_number.h"
#include "hiscore/host/numbers.h"
#include "hiscore/host/services.h"
#include "hiscore/module/module_dialog.h"
#include "hiscore/win32/owned.h"
#include "hiscore/resources/dialog_ids.h"
#include "hiscore/core/number_text.h"

static_assert(sizeof(CHOOSEFONTA) == 60, "the chooser record the host's modules build");

namespace {

// Runs the system font chooser on a record whose lpLogFont points at a HostFont; gives the
// chooser's result.
BOOL ChooseHostFont(CHOOSEFONTA* chooser);

constexpr int kScratchBytes = 128;
constexpr int16_t kMaxNameLength = kMaxNameChars;

// One number field of the record with the edit box and the scroll bar that show it.
struct NumberField {
    int editId;
    int scrollId;
    int16_t maximum;
    int messageId;
    int16_t EditStructure::*field;
};

constexpr NumberField kCountField{IDC_SETUP_COUNT_EDIT, IDC_SETUP_COUNT_SCROLL, kMaxCount,
                                  IDS_COUNT_INVALID, &EditStructure::count};
constexpr NumberField kNameLengthField{IDC_SETUP_LENGTH_EDIT, IDC_SETUP_LENGTH_SCROLL,
                                       kMaxNameLength, IDS_NAME_LENGTH_INVALID,
                                       &EditStructure::nameLength};

struct OptionBox {
    int id;
    uint16_t bit;
};

// In the order in which the options word is rebuilt.
constexpr OptionBox kOptionBoxes[] = {
    {IDC_SETUP_NAME_FIRST, NameFirst},
    {IDC_SETUP_HIDE_AT_START, HideAtStart},
    {IDC_SETUP_CHECK_AT_START, CheckAtStart},
    {IDC_SETUP_NAMES_ONLY, NamesOnly},
};

void ShowNumber(HWND dialog, int editId, int32_t value) {
    char text[kSignedTextBytes] = {};
    FormatSigned(value, text);
    SetDlgItemTextA(dialog, editId, text);
}

void ShowField(HWND dialog, const NumberField& field, int16_t value) {
    ShowNumber(dialog, field.editId, value);
    SetScrollPos(GetDlgItem(dialog, field.scrollId), SB_CTL, value, TRUE);
}

// Stores the typed number when it is within 1..maximum; otherwise tells the author.
bool StoreTypedField(HWND dialog, const NumberField& field, EditStructure* settings) {
    char text[kScratchBytes] = {};
    GetDlgItemTextA(dialog, field.editId, text, kScratchBytes);
    const TypedNumber number = ReadTypedNumber(text);
    if (number.tooLarge || number.value < 1 || number.value > field.maximum) {
        ShowModuleMessage(dialog, field.messageId);
        return false;
    }
    settings->*field.field = static_cast<int16_t>(number.value);
    return true;
}

uint16_t OptionsFromBoxes(HWND dialog) {
    uint16_t options = 0;
    for (const OptionBox& box : kOptionBoxes) {
        if (IsDlgButtonChecked(dialog, box.id) == BST_CHECKED) {
            options |= box.bit;
        }
    }
    return options;
}

// OK and "Scores" both take the typed numbers and the options first.
bool AcceptTypedSettings(HWND dialog, const DialogParams& params) {
    EditStructure* settings = params.settings;
    if (!StoreTypedField(dialog, kCountField, settings) ||
        !StoreTypedField(dialog, kNameLengthField, settings)) {
        return false;
    }
    settings->options = OptionsFromBoxes(dialog);
    return true;
}

void ChooseFontForSettings(HWND dialog, const DialogParams& params) {
    EditStructure* settings = params.settings;
    CHOOSEFONTA chooser{};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = dialog;
    chooser.lpLogFont = reinterpret_cast<LOGFONTA*>(&settings->font);
    chooser.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    chooser.rgbColors = settings->colour;
    chooser.lpszStyle = settings->styleText;
    chooser.nFontType = SCREEN_FONTTYPE;
    ChooseHostFont(&chooser);
    // Taken after Cancel too: the record then holds the colour it was given, unless the
    // platform's chooser wrote the colour it showed into it.
    settings->colour = chooser.rgbColors;
}

using ChooseFontProc = BOOL(WINAPI*)(LPCHOOSEFONTA);

// COMDLG32, and the libraries it brings with it, are loaded only while the author chooses a font:
// a running game never opens this dialog and so does not pay for them when it loads the module.
// Without the library the chooser counts as cancelled.
BOOL ChooseFontFromSystem(CHOOSEFONTA* chooser) {
    const UniqueModule dialogs(LoadLibraryA("comdlg32.dll"));
    if (!dialogs) {
        return FALSE;
    }
    const auto choose = reinterpret_cast<ChooseFontProc>(
        reinterpret_cast<void*>(GetProcAddress(dialogs.get(), "ChooseFontA")));
    return choose != nullptr ? choose(chooser) : FALSE;
}

void InitField(HWND dialog, const NumberField& field, int16_t value) {
    SetScrollRange(GetDlgItem(dialog, field.scrollId), SB_CTL, 1, field.maximum, FALSE);
    ShowField(dialog, field, value);
}

BOOL OnSetupInitDialog(HWND dialog, const DialogParams& params) {
    const EditStructure* settings = params.settings;
    InitField(dialog, kCountField, settings->count);
    InitField(dialog, kNameLengthField, settings->nameLength);
    for (const OptionBox& box : kOptionBoxes) {
        if ((settings->options & box.bit) != 0) {
            CheckDlgButton(dialog, box.id, BST_CHECKED);
        }
    }
    return TRUE;
}

void OnSetupOk(HWND dialog, const DialogParams& params) {
    if (AcceptTypedSettings(dialog, params)) {
        EndDialog(dialog, kSetupAccepted);
    }
}

// The setup dialog stays open under the default scores dialog, whatever that gives.
void OnSetupScores(HWND dialog, DialogParams& params) {
    if (AcceptTypedSettings(dialog, params)) {
        RunScoresDialog(dialog, params);
    }
}

void OnSetupCommand(HWND dialog, DialogParams& params, int id, HWND, UINT) {
    switch (id) {
    case IDC_SETUP_SCORES:
        OnSetupScores(dialog, params);
        break;
    case IDC_SETUP_FONT:
        ChooseFontForSettings(dialog, params);
        break;
    default:
        break;
    }
}

int16_t Stepped(int16_t value, int step, int16_t maximum) {
    const int next = value + step;
    return static_cast<int16_t>(next < 1 ? 1 : next > maximum ? maximum : next);
}

void OnSetupHScroll(HWND dialog, const DialogParams& params, HWND control, UINT code,
                    int position) {
    const NumberField* field = nullptr;
    if (control == GetDlgItem(dialog, kCountField.scrollId)) {
        field = &kCountField;
    } else if (control == GetDlgItem(dialog, kNameLengthField.scrollId)) {
        field = &kNameLengthField;
    } else {
        return;
    }
    int16_t& value = params.settings->*field->field;
    switch (code) {
    case SB_LINELEFT:
        value = Stepped(value, -1, field->maximum);
        break;
    case SB_LINERIGHT:
        value = Stepped(value, 1, field->maximum);
        break;
    case SB_PAGELEFT:
        value = Stepped(value, -10, field->maximum);
        break;
    case SB_PAGERIGHT:
        value = Stepped(value, 10, field->maximum);
        break;
    case SB_THUMBPOSITION:
        value = static_cast<int16_t>(position);
        break;
    case SB_THUMBTRACK:
        // Only the edit follows the dragged thumb; the field takes it when the thumb is let go.
        ShowNumber(dialog, field->editId, position);
        return;
    default:
        break;
    }
    ShowField(dialog, *field, value);
}

struct SetupDialog : EditorDialog {
    static constexpr int kTemplateId = IDD_SETUP;
    static constexpr auto OnInit = OnSetupInitDialog;
    static constexpr auto OnOk = OnSetupOk;
    static constexpr auto OnCommand = OnSetupCommand;
    static constexpr auto OnHScroll = OnSetupHScroll;
};

BOOL ChooseHostFont(CHOOSEFONTA* chooser) {
    HostFont* hostFont = reinterpret_cast<HostFont*>(chooser->lpLogFont);
    LOGFONTA logFont{};
    HostFontToLogFont(&logFont, hostFont);
    chooser->lpLogFont = &logFont;
    const BOOL chosen = ChooseFontFromSystem(chooser);
    // Converted back after Cancel too, whatever the chooser left in the local record.
    HostLogFontToFont(hostFont, &logFont);
    chooser->lpLogFont = reinterpret_cast<LOGFONTA*>(hostFont);
    return chosen;
}

} // namespace

int32_t RunSetupDialog(DialogParams& params) {
    return RunModuleDialog<SetupDialog>(params.context->editorWindow, params);
}
