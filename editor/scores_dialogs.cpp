#include "editor/scores_dialogs.h"

#include <cstring>

#include <windowsx.h>

#include "editor/help.h"
#include "editor/typed_number.h"
#include "module/module_instance.h"
#include "resources/dialog_ids.h"
#include "core/number_text.h"
#include "core/score_table.h"

namespace {

constexpr int kScoresScratchBytes = 128;
constexpr int kNameScratchBytes = 128;
constexpr int kValueScratchBytes = 40;
// The value dialog reads no more of its edit than a signed number can take.
constexpr int kValueTextChars = 19;

// Both lists show this many rows; the scroll bar serves the rest.
constexpr int16_t kVisibleRows = 14;
constexpr int16_t kPageUpRows = 2;
constexpr int16_t kPageDownRows = 3;

constexpr int32_t kScoreMinimum = 0;
constexpr int32_t kScoreMaximum = 10000000;

constexpr int kSliderPositions = 500;
constexpr int32_t kSliderSpan = 10000;
constexpr int32_t kValueLineStep = 1;
constexpr int32_t kValuePageStep = 10;

// One name of the working copy, as the record holds it: not always ending with a zero.
using WorkingName = char[kNameBytes];

// The working copies, the row being edited and the scroll state of the default scores dialog.
// The module keeps one set, since at most one default scores dialog is open at a time; the
// dialogs themselves are handed the setup dialog's DialogParams, as the host expects.
struct ScoresDialogState {
    WorkingName workingNames[kTableSize];
    uint32_t workingScores[kTableSize];
    int16_t selectedRow; // the slot that the name dialog or the value dialog edits
    int16_t topRow;      // first row shown in both lists; the shared scroll bar's position
    int16_t topRowMax;
};

ScoresDialogState scoresState;

// The working name of the row chosen in the default scores dialog, which the name dialog edits.
WorkingName& EditedName() {
    return scoresState.workingNames[scoresState.selectedRow];
}

// What the value dialog enters: a number within minimum..maximum, under the caption.
struct ValueRange {
    int32_t minimum;
    int32_t maximum;
    int32_t value;
    const char* caption;
};

// The two dialogs that the default scores dialog opens.
INT_PTR CALLBACK NameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ValueDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Default scores dialog ----

// A damaged game file may hold any count; the lists show what the table can hold.
int ListedRows(const EditStructure* settings) {
    return ShownCount(settings->count);
}

// A working name as a text that ends within its entry, even when the record's name lacks its
// zero; the working copy itself keeps every byte, so that OK writes back what it found.
struct NameText {
    char text[kNameBytes];
};

NameText NameTextOf(const WorkingName& workingName) {
    NameText name{};
    std::memcpy(name.text, workingName, kMaxNameChars);
    return name;
}

void ReplaceRow(HWND list, int row, const char* text) {
    SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void AddScoreRow(HWND list, uint32_t score) {
    char text[kUnsignedTextBytes] = {};
    FormatUnsigned(score, text);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

BOOL OnScoresInitDialog(HWND dialog, HWND, LPARAM initValue) {
    KeepInitValue(dialog, initValue);
    const EditStructure* settings = ParamsOf(dialog)->settings;
    ScoresDialogState& state = scoresState;
    std::memcpy(state.workingNames, settings->defaultNames, sizeof state.workingNames);
    std::memcpy(state.workingScores, settings->defaultScores, sizeof state.workingScores);
    HWND names = GetDlgItem(dialog, IDC_SCORES_NAME_LIST);
    HWND scores = GetDlgItem(dialog, IDC_SCORES_SCORE_LIST);
    const int rows = ListedRows(settings);
    for (int row = 0; row < rows; ++row) {
        const NameText name = NameTextOf(state.workingNames[row]);
        SendMessageA(names, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.text));
        AddScoreRow(scores, state.workingScores[row]);
    }
    HWND scroll = GetDlgItem(dialog, IDC_SCORES_ROW_SCROLL);
    if (rows > kVisibleRows) {
        state.topRow = 0;
        state.topRowMax = static_cast<int16_t>(rows - kVisibleRows);
        SetScrollRange(scroll, SB_CTL, 0, state.topRowMax, FALSE);
        SetScrollPos(scroll, SB_CTL, state.topRow, TRUE);
    } else {
        EnableWindow(scroll, FALSE);
    }
    return TRUE;
}

// The row selected in the list, when it is one of the rows shown; -1 when none is.
int SelectedShownRow(HWND dialog, int listId) {
    const LRESULT row = SendDlgItemMessageA(dialog, listId, LB_GETCURSEL, 0, 0);
    const int count = ListedRows(ParamsOf(dialog)->settings);
    return row >= 0 && row < count ? static_cast<int>(row) : -1;
}

void EditSelectedName(HWND dialog) {
    const int row = SelectedShownRow(dialog, IDC_SCORES_NAME_LIST);
    if (row < 0) {
        return;
    }
    scoresState.selectedRow = static_cast<int16_t>(row);
    RunModuleDialog(IDD_NAME, dialog, NameDialogProc, InitValueFor(ParamsOf(dialog)));
    ReplaceRow(GetDlgItem(dialog, IDC_SCORES_NAME_LIST), scoresState.selectedRow,
               NameTextOf(EditedName()).text);
}

void EditSelectedScore(HWND dialog) {
    const int row = SelectedShownRow(dialog, IDC_SCORES_SCORE_LIST);
    if (row < 0) {
        return;
    }
    char caption[kScoresScratchBytes] = {};
    LoadStringA(moduleInstance, IDS_NEW_SCORE_VALUE, caption, kScoresScratchBytes);
    scoresState.selectedRow = static_cast<int16_t>(row);
    ValueRange range{kScoreMinimum, kScoreMaximum, 0, caption};
    if (RunModuleDialog(IDD_VALUE, dialog, ValueDialogProc, reinterpret_cast<LPARAM>(&range)) ==
        0) {
        return;
    }
    uint32_t& workingScore = scoresState.workingScores[scoresState.selectedRow];
    workingScore = static_cast<uint32_t>(range.value);
    char text[kUnsignedTextBytes] = {};
    FormatUnsigned(workingScore, text);
    ReplaceRow(GetDlgItem(dialog, IDC_SCORES_SCORE_LIST), scoresState.selectedRow, text);
}

// OK: every slot goes back, also those beyond the rows shown.
void AcceptWorkingCopies(HWND dialog) {
    EditStructure* settings = ParamsOf(dialog)->settings;
    const ScoresDialogState& state = scoresState;
    std::memcpy(settings->defaultNames, state.workingNames, sizeof settings->defaultNames);
    std::memcpy(settings->defaultScores, state.workingScores, sizeof settings->defaultScores);
    EndDialog(dialog, 1);
}

// So that at most one row is selected in the two lists together.
void ClearSelection(HWND dialog, int listId) {
    SendDlgItemMessageA(dialog, listId, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void OnNameListCommand(HWND dialog, UINT code) {
    if (code == LBN_SELCHANGE) {
        ClearSelection(dialog, IDC_SCORES_SCORE_LIST);
    } else if (code == LBN_DBLCLK) {
        EditSelectedName(dialog);
    }
}

void OnScoreListCommand(HWND dialog, UINT code) {
    if (code == LBN_SELCHANGE) {
        ClearSelection(dialog, IDC_SCORES_NAME_LIST);
    } else if (code == LBN_DBLCLK) {
        EditSelectedScore(dialog);
    }
}

void OnScoresCommand(HWND dialog, int id, HWND, UINT code) {
    switch (id) {
    case IDC_SCORES_NAME_LIST:
        OnNameListCommand(dialog, code);
        break;
    case IDC_SCORES_SCORE_LIST:
        OnScoreListCommand(dialog, code);
        break;
    case IDOK:
        AcceptWorkingCopies(dialog);
        break;
    case IDCANCEL:
        EndDialog(dialog, 0);
        break;
    case IDC_DIALOG_HELP:
        ShowDialogHelp(dialog);
        break;
    default:
        break;
    }
}

int16_t LimitedRow(int row, int16_t topRowMax) {
    return static_cast<int16_t>(row < 0 ? 0 : row > topRowMax ? topRowMax : row);
}

void OnScoresVScroll(HWND dialog, HWND control, UINT code, int position) {
    if (control != GetDlgItem(dialog, IDC_SCORES_ROW_SCROLL)) {
        return;
    }
    ScoresDialogState& state = scoresState;
    int16_t& topRow = state.topRow;
    switch (code) {
    case SB_LINEUP:
        topRow = topRow > 0 ? static_cast<int16_t>(topRow - 1) : 0;
        break;
    case SB_LINEDOWN:
        topRow = LimitedRow(topRow + 1, state.topRowMax);
        break;
    case SB_PAGEUP:
        topRow = topRow > kPageUpRows ? static_cast<int16_t>(topRow - kPageUpRows) : 0;
        break;
    case SB_PAGEDOWN:
        topRow = LimitedRow(topRow + kPageDownRows, state.topRowMax);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        topRow = static_cast<int16_t>(position);
        break;
    default:
        break;
    }
    SetScrollPos(control, SB_CTL, topRow, TRUE);
    SendDlgItemMessageA(dialog, IDC_SCORES_NAME_LIST, LB_SETTOPINDEX, static_cast<WPARAM>(topRow),
                        0);
    SendDlgItemMessageA(dialog, IDC_SCORES_SCORE_LIST, LB_SETTOPINDEX, static_cast<WPARAM>(topRow),
                        0);
}

INT_PTR CALLBACK ScoresDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        HANDLE_DLGMSG(dialog, WM_INITDIALOG, OnScoresInitDialog);
        HANDLE_MSG(dialog, WM_COMMAND, OnScoresCommand);
        HANDLE_MSG(dialog, WM_VSCROLL, OnScoresVScroll);
    default:
        return FALSE;
    }
}

// ---- Name dialog ----

BOOL OnNameInitDialog(HWND dialog, HWND, LPARAM initValue) {
    KeepInitValue(dialog, initValue);
    SetDlgItemTextA(dialog, IDC_NAME_EDIT, NameTextOf(EditedName()).text);
    return TRUE;
}

void AcceptName(HWND dialog) {
    char text[kNameScratchBytes] = {};
    GetDlgItemTextA(dialog, IDC_NAME_EDIT, text, kNameScratchBytes);
    if (std::strlen(text) > static_cast<size_t>(kMaxNameChars)) {
        ShowModuleMessage(dialog, IDS_NAME_TOO_LONG);
        return;
    }
    std::memcpy(EditedName(), text, std::strlen(text) + 1);
    EndDialog(dialog, 1);
}

void OnNameCommand(HWND dialog, int id, HWND, UINT) {
    switch (id) {
    case IDOK:
        AcceptName(dialog);
        break;
    case IDCANCEL:
        EndDialog(dialog, 0);
        break;
    case IDC_DIALOG_HELP:
        ShowDialogHelp(dialog);
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK NameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        HANDLE_DLGMSG(dialog, WM_INITDIALOG, OnNameInitDialog);
        HANDLE_MSG(dialog, WM_COMMAND, OnNameCommand);
    default:
        return FALSE;
    }
}

// ---- Value dialog ----

// The part of the range that the slider spans.
void SliderSpan(const ValueRange& range, int32_t& lo, int32_t& hi) {
    lo = range.minimum > -kSliderSpan ? range.minimum : -kSliderSpan;
    hi = range.maximum < kSliderSpan ? range.maximum : kSliderSpan;
}

// The slider position, 0..500, for the range's value; the slider spans at most -10000..10000.
uint16_t ValueToPosition(const ValueRange& range) {
    int32_t lo = 0;
    int32_t hi = 0;
    SliderSpan(range, lo, hi);
    if (range.value >= hi) {
        return kSliderPositions;
    }
    if (range.value <= lo) {
        return 0;
    }
    return static_cast<uint16_t>((range.value - lo) * kSliderPositions / (hi - lo));
}

// The value for a slider position.
int32_t PositionToValue(const ValueRange& range, int16_t position) {
    int32_t lo = 0;
    int32_t hi = 0;
    SliderSpan(range, lo, hi);
    return lo + (hi - lo) * position / kSliderPositions;
}

ValueRange* RangeOf(HWND dialog) {
    return InitValueOf<ValueRange>(dialog);
}

void ShowValue(HWND dialog, const ValueRange& range) {
    char text[kValueScratchBytes] = {};
    wsprintfA(text, "%li", static_cast<long>(range.value));
    SetDlgItemTextA(dialog, IDC_VALUE_EDIT, text);
    SetScrollPos(GetDlgItem(dialog, IDC_VALUE_SLIDER), SB_CTL, ValueToPosition(range), TRUE);
}

// What the edit's text gives, clamped; the edit and the slider then show it.
void TakeTypedValue(HWND dialog) {
    ValueRange* range = RangeOf(dialog);
    char text[kValueScratchBytes] = {};
    GetDlgItemTextA(dialog, IDC_VALUE_EDIT, text, kValueTextChars + 1);
    range->value = ClampTypedNumber(ReadTypedNumber(text), range->minimum, range->maximum);
    ShowValue(dialog, *range);
}

BOOL OnValueInitDialog(HWND dialog, HWND, LPARAM initValue) {
    KeepInitValue(dialog, initValue);
    const ValueRange* range = RangeOf(dialog);
    SetWindowTextA(dialog, range->caption);
    SetScrollRange(GetDlgItem(dialog, IDC_VALUE_SLIDER), SB_CTL, 0, kSliderPositions, FALSE);
    ShowValue(dialog, *range);
    return TRUE;
}

void OnValueCommand(HWND dialog, int id, HWND, UINT code) {
    switch (id) {
    case IDOK:
        // The edit is not read here: as the dialog ends, the focus leaves the edit and its
        // kill-focus takes the typed text, also when Enter was pressed in the edit.
        EndDialog(dialog, 1);
        break;
    case IDCANCEL:
        EndDialog(dialog, 0);
        break;
    case IDC_VALUE_EDIT:
        if (code == EN_KILLFOCUS) {
            TakeTypedValue(dialog);
        }
        break;
    default:
        break;
    }
}

void OnValueHScroll(HWND dialog, HWND, UINT code, int position) {
    ValueRange* range = RangeOf(dialog);
    int64_t next = range->value;
    switch (code) {
    case SB_LINELEFT:
        next -= kValueLineStep;
        break;
    case SB_LINERIGHT:
        next += kValueLineStep;
        break;
    case SB_PAGELEFT:
        next -= kValuePageStep;
        break;
    case SB_PAGERIGHT:
        next += kValuePageStep;
        break;
    case SB_THUMBTRACK:
        next = PositionToValue(*range, static_cast<int16_t>(position));
        break;
    default:
        break;
    }
    next = next < range->minimum ? range->minimum : next > range->maximum ? range->maximum : next;
    if (next == range->value) {
        return;
    }
    range->value = static_cast<int32_t>(next);
    ShowValue(dialog, *range);
}

INT_PTR CALLBACK ValueDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        HANDLE_DLGMSG(dialog, WM_INITDIALOG, OnValueInitDialog);
        HANDLE_MSG(dialog, WM_COMMAND, OnValueCommand);
        HANDLE_MSG(dialog, WM_HSCROLL, OnValueHScroll);
    default:
        return FALSE;
    }
}

} // namespace

int32_t RunScoresDialog(HWND owner, DialogParams* params) {
    return RunModuleDialog(IDD_SCORES, owner, ScoresDialogProc, InitValueFor(params));
}
