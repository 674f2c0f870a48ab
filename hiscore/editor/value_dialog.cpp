#include "hiscore/editor/value_dialog.h"

#include "hiscore/editor/typed_number.h"
#include "hiscore/module/module_dialog.h"
#include "hiscore/resources/dialog_ids.h"

namespace {

constexpr int kValueScratchBytes = 40;
// The value dialog reads no more of its edit than a signed number can take.
constexpr int kValueTextChars = 19;

constexpr int kSliderPositions = 500;
constexpr int32_t kSliderSpan = 10000;
constexpr int32_t kValueLineStep = 1;
constexpr int32_t kValuePageStep = 10;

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

void ShowValue(HWND dialog, const ValueRange& range) {
    char text[kValueScratchBytes] = {};
    wsprintfA(text, "%li", static_cast<long>(range.value));
    SetDlgItemTextA(dialog, IDC_VALUE_EDIT, text);
    SetScrollPos(GetDlgItem(dialog, IDC_VALUE_SLIDER), SB_CTL, ValueToPosition(range), TRUE);
}

// What the edit's text gives, clamped; the edit and the slider then show it.
void TakeTypedValue(HWND dialog, ValueRange& range) {
    char text[kValueScratchBytes] = {};
    GetDlgItemTextA(dialog, IDC_VALUE_EDIT, text, kValueTextChars + 1);
    range.value = ClampTypedNumber(ReadTypedNumber(text), range.minimum, range.maximum);
    ShowValue(dialog, range);
}

BOOL OnValueInitDialog(HWND dialog, ValueRange& range) {
    SetWindowTextA(dialog, range.caption);
    SetScrollRange(GetDlgItem(dialog, IDC_VALUE_SLIDER), SB_CTL, 0, kSliderPositions, FALSE);
    ShowValue(dialog, range);
    return TRUE;
}

// The edit is not read here: as the dialog ends, the focus leaves the edit and its kill-focus
// takes the typed text, also when Enter was pressed in the edit.
void OnValueOk(HWND dialog, ValueRange&) {
    EndDialog(dialog, 1);
}

void OnValueCommand(HWND dialog, ValueRange& range, int id, HWND, UINT code) {
    if (id == IDC_VALUE_EDIT && code == EN_KILLFOCUS) {
        TakeTypedValue(dialog, range);
    }
}

void OnValueHScroll(HWND dialog, ValueRange& range, HWND, UINT code, int position) {
    int64_t next = range.value;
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
        next = PositionToValue(range, static_cast<int16_t>(position));
        break;
    default:
        break;
    }
    next = next < range.minimum ? range.minimum : next > range.maximum ? range.maximum : next;
    if (next == range.value) {
        return;
    }
    range.value = static_cast<int32_t>(next);
    ShowValue(dialog, range);
}

// Its template has no Help button.
struct ValueDialog {
    using Param = ValueRange;
    static constexpr int kTemplateId = IDD_VALUE;
    static constexpr INT_PTR kCancelResult = 0;
    static constexpr auto OnInit = OnValueInitDialog;
    static constexpr auto OnOk = OnValueOk;
    static constexpr auto OnCommand = OnValueCommand;
    static constexpr auto OnHScroll = OnValueHScroll;
};

} // namespace

int32_t RunValueDialog(HWND owner, ValueRange& range) {
    return RunModuleDialog<ValueDialog>(owner, range);
}
