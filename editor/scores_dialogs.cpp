#include "editor/scores_dialogs.h"

#include <cstring>

#include <windowsx.h>

#include "editor/help.h"
#include "editor/typed_number.h"
#include "host/services.h"
#include "module/module_instance.h"
#include "resources/dialog_ids.h"
#include "table/number_text.h"
#include "table/score_table.h"

ScoresDialogState scoresDialogs;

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

int32_t RunModuleDialog(int dialogId, HWND owner, DLGPROC procedure, LPARAM initValue) {
    return HostDialogBox(moduleInstance, static_cast<uint32_t>(dialogId), owner, procedure, 0, 0,
                         kDialogBoxMode, initValue);
}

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

NameText NameTextOf(int row) {
    NameText name{};
    std::memcpy(name.text, scoresDialogs.workingNames[row], kMaxNameChars);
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
    std::memcpy(scoresDialogs.workingNames, settings->defaultNames,
                sizeof scoresDialogs.workingNames);
    std::memcpy(scoresDialogs.workingScores, settings->defaultScores,
                sizeof scoresDialogs.workingScores);
    HWND names = GetDlgItem(dialog, IDC_SCORES_NAME_LIST);
    HWND scores = GetDlgItem(dialog, IDC_SCORES_SCORE_LIST);
    const int rows = ListedRows(settings);
    for (int row = 0; row < rows; ++row) {
        const NameText name = NameTextOf(row);
        SendMessageA(names, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.text));
        AddScoreRow(scores, scoresDialogs.workingScores[row]);
    }
    HWND scroll = GetDlgItem(dialog, IDC_SCORES_ROW_SCROLL);
    if (rows > kVisibleRows) {
        scoresDialogs.topRow = 0;
        scoresDialogs.topRowMax = static_cast<int16_t>(rows - kVisibleRows);
        SetScrollRange(scroll, SB_CTL, 0, scoresDialogs.topRowMax, FALSE);
        SetScrollPos(scroll, SB_CTL, scoresDialogs.topRow, TRUE);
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
    scoresDialogs.selectedRow = static_cast<int16_t>(row);
    RunModuleDialog(IDD_NAME, dialog, NameDialogProc, reinterpret_cast<LPARAM>(ParamsOf(dialog)));
    ReplaceRow(GetDlgItem(dialog, IDC_SCORES_NAME_LIST), row, NameTextOf(row).text);
}

void EditSelectedScore(HWND dialog) {
    const int row = SelectedShownRow(dialog, IDC_SCORES_SCORE_LIST);
    if (row < 0) {
        return;
    }
    scoresDialogs.selectedRow = static_cast<int16_t>(row);
    char caption[kScoresScratchBytes] = {};
    LoadStringA(moduleInstance, IDS_NEW_SCORE_VALUE, caption, kScoresScratchBytes);
    ValueRange range{kScoreMinimum, kScoreMaximum, 0, caption};
    if (RunModuleDialog(IDD_VALUE, dialog, ValueDialogProc, reinterpret_cast<LPARAM>(&range)) ==
        0) {
        return;
    }
    scoresDialogs.workingScores[row] = static_cast<uint32_t>(range.value);
    char text[kUnsignedTextBytes] = {};
    FormatUnsigned(scoresDialogs.workingScores[row], text);
    ReplaceRow(GetDlgItem(dialog, IDC_SCORES_SCORE_LIST), row, text);
}

void OnScoresCommand(HWND dialog, int id, HWND, UINT code) {
    switch (id) {
    case IDC_SCORES_NAME_LIST:
        if (code == LBN_SELCHANGE) {
            SendDlgItemMessageA(dialog, IDC_SCORES_SCORE_LIST, LB_SETCURSEL,
                                static_cast<WPARAM>(-1), 0);
        } else if (code == LBN_DBLCLK) {
            EditSelectedName(dialog);
        }
        break;
    case IDC_SCORES_SCORE_LIST:
        if (code == LBN_SELCHANGE) {
            SendDlgItemMessageA(dialog, IDC_SCORES_NAME_LIST, LB_SETCURSEL, static_cast<WPARAM>(-1),
                                0);
        } else if (code == LBN_DBLCLK) {
            EditSelectedScore(dialog);
        }
        break;
    case IDOK: {
        EditStructure* settings = ParamsOf(dialog)->settings;
        std::memcpy(settings->defaultNames, scoresDialogs.workingNames,
                    sizeof settings->defaultNames);
        std::memcpy(settings->defaultScores, scoresDialogs.workingScores,
                    sizeof settings->defaultScores);
        EndDialog(dialog, 1);
        break;
    }
    case IDCANCEL:
        EndDialog(dialog, 0);
        break;
    case IDC_DIALOG_HELP:
        ShowModuleHelp(ParamsOf(dialog)->context);
        break;
    default:
        break;
    }
}

int16_t LimitedRow(int row) {
    return static_cast<int16_t>(row < 0                         ? 0
                                : row > scoresDialogs.topRowMax ? scoresDialogs.topRowMax
                                                                : row);
}

void OnScoresVScroll(HWND dialog, HWND control, UINT code, int position) {
    if (control != GetDlgItem(dialog, IDC_SCORES_ROW_SCROLL)) {
        return;
    }
    int16_t& topRow = scoresDialogs.topRow;
    switch (code) {
    case SB_LINEUP:
        topRow = topRow > 0 ? static_cast<int16_t>(topRow - 1) : 0;
        break;
    case SB_LINEDOWN:
        topRow = LimitedRow(topRow + 1);
        break;
    case SB_PAGEUP:
        topRow = topRow > kPageUpRows ? static_cast<int16_t>(topRow - kPageUpRows) : 0;
        break;
    case SB_PAGEDOWN:
        topRow = LimitedRow(topRow + kPageDownRows);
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

// ---- Name dialog ----

BOOL OnNameInitDialog(HWND dialog, HWND, LPARAM initValue) {
    KeepInitValue(dialog, initValue);
    SetDlgItemTextA(dialog, IDC_NAME_EDIT, NameTextOf(scoresDialogs.selectedRow).text);
    return TRUE;
}

void AcceptName(HWND dialog) {
    char text[kNameScratchBytes] = {};
    GetDlgItemTextA(dialog, IDC_NAME_EDIT, text, kNameScratchBytes);
    if (std::strlen(text) > static_cast<size_t>(kMaxNameChars)) {
        ShowModuleMessage(dialog, IDS_NAME_TOO_LONG);
        return;
    }
    std::memcpy(scoresDialogs.workingNames[scoresDialogs.selectedRow], text, std::strlen(text) + 1);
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
        ShowModuleHelp(ParamsOf(dialog)->context);
        break;
    default:
        break;
    }
}

// ---- Value dialog ----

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

// The part of the range that the slider spans.
void SliderSpan(const ValueRange& range, int32_t& lo, int32_t& hi) {
    lo = range.minimum > -kSliderSpan ? range.minimum : -kSliderSpan;
    hi = range.maximum < kSliderSpan ? range.maximum : kSliderSpan;
}

} // namespace

INT_PTR CALLBACK ScoresDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        HANDLE_MSG(dialog, WM_INITDIALOG, OnScoresInitDialog);
        HANDLE_MSG(dialog, WM_COMMAND, OnScoresCommand);
        HANDLE_MSG(dialog, WM_VSCROLL, OnScoresVScroll);
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK NameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        HANDLE_MSG(dialog, WM_INITDIALOG, OnNameInitDialog);
        HANDLE_MSG(dialog, WM_COMMAND, OnNameCommand);
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK ValueDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        HANDLE_MSG(dialog, WM_INITDIALOG, OnValueInitDialog);
        HANDLE_MSG(dialog, WM_COMMAND, OnValueCommand);
        HANDLE_MSG(dialog, WM_HSCROLL, OnValueHScroll);
    default:
        return FALSE;
    }
}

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

int32_t PositionToValue(const ValueRange& range, int16_t position) {
    int32_t lo = 0;
    int32_t hi = 0;
    SliderSpan(range, lo, hi);
    return lo + (hi - lo) * position / kSliderPositions;
}

int32_t RunScoresDialog(HWND owner, DialogParams* params) {
    return RunModuleDialog(IDD_SCORES, owner, ScoresDialogProc, reinterpret_cast<LPARAM>(params));
}
