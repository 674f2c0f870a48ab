/*
 * Lets the author edit the default names and scores in two parallel lists. Opening the dialog
 * copies both arrays from the settings into the shared scoresState, and a double click on a row
 * edits that working copy through the name or value dialog. OK copies the arrays back, while
 * Cancel leaves the settings as they were. One scroll bar moves both lists, so that a name and its
 * score stay side by side.
 */
#include "hiscore/editor/scores_dialog.h"

#include <cstring>

#include "hiscore/editor/editor_dialog.h"
#include "hiscore/editor/name_dialog.h"
#include "hiscore/editor/scores_state.h"
#include "hiscore/editor/value_dialog.h"
#include "hiscore/module/module_dialog.h"
#include "hiscore/module/module_instance.h"
#include "hiscore/resources/dialog_ids.h"
#include "hiscore/core/number_text.h"
#include "hiscore/core/score_table.h"

namespace {

constexpr int kScoresScratchBytes = 128;

// Both lists show this many rows; the scroll bar serves the rest.
constexpr int16_t kVisibleRows = 14;
constexpr int16_t kPageUpRows = 2;
constexpr int16_t kPageDownRows = 3;

// The bounds handed to the value dialog for a new score.
constexpr int32_t kScoreMinimum = 0;
constexpr int32_t kScoreMaximum = 10000000;

// A damaged game file may hold any count; the lists show what the table can hold.
int ListedRows(const EditStructure* settings) {
    return ShownCount(settings->count);
}

// A list box has no message that changes a row's text, so the row is deleted and inserted again at
// the same index. Deleting it also drops the selection, which is why it is set again at the end.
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

BOOL OnScoresInitDialog(HWND dialog, DialogParams& params) {
    const EditStructure* settings = params.settings;
    ScoresDialogState& state = scoresState;
    // Every slot is copied, also those past the rows listed, because OK writes all of them back. A
    // slot left out here would carry leftovers of an earlier edit into the settings.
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
    // With 20 entries the top row runs from 0 to 20 - 14 = 6, and at 6 the lists show rows 6 to
    // 19. With 14 or fewer everything is in view and the bar is disabled.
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
int SelectedShownRow(HWND dialog, const DialogParams& params, int listId) {
    // With no selection the list answers LB_ERR, which is negative and so fails the range test
    // below.
    const LRESULT row = SendDlgItemMessageA(dialog, listId, LB_GETCURSEL, 0, 0);
    const int count = ListedRows(params.settings);
    return row >= 0 && row < count ? static_cast<int>(row) : -1;
}

void EditSelectedName(HWND dialog, DialogParams& params) {
    const int row = SelectedShownRow(dialog, params, IDC_SCORES_NAME_LIST);
    if (row < 0) {
        return;
    }
    // The name dialog is not told the row: it reaches the name through EditedName, so the row must
    // be stored before it opens.
    scoresState.selectedRow = static_cast<int16_t>(row);
    RunNameDialog(dialog, params);
    // Done after Cancel too; the working name is then unchanged and the row gets its old text
    // back.
    ReplaceRow(GetDlgItem(dialog, IDC_SCORES_NAME_LIST), scoresState.selectedRow,
               NameTextOf(EditedName()).text);
}

void EditSelectedScore(HWND dialog, const DialogParams& params) {
    const int row = SelectedShownRow(dialog, params, IDC_SCORES_SCORE_LIST);
    if (row < 0) {
        return;
    }
    char caption[kScoresScratchBytes] = {};
    LoadStringA(moduleInstance, IDS_NEW_SCORE_VALUE, caption, kScoresScratchBytes);
    scoresState.selectedRow = static_cast<int16_t>(row);
    ValueRange range{kScoreMinimum, kScoreMaximum, 0, caption};
    // On 0 neither the working score nor its row in the list changes.
    if (RunValueDialog(dialog, range) == 0) {
        return;
    }
    uint32_t& workingScore = scoresState.workingScores[scoresState.selectedRow];
    workingScore = static_cast<uint32_t>(range.value);
    char text[kUnsignedTextBytes] = {};
    // The row's text is made from the stored score, so that the list and the working copy agree.
    FormatUnsigned(workingScore, text);
    ReplaceRow(GetDlgItem(dialog, IDC_SCORES_SCORE_LIST), scoresState.selectedRow, text);
}

// OK: every slot goes back, also those beyond the rows shown.
void AcceptWorkingCopies(HWND dialog, DialogParams& params) {
    EditStructure* settings = params.settings;
    const ScoresDialogState& state = scoresState;
    // The first write to the settings since the dialog opened, so Cancel has nothing to undo.
    std::memcpy(settings->defaultNames, state.workingNames, sizeof settings->defaultNames);
    std::memcpy(settings->defaultScores, state.workingScores, sizeof settings->defaultScores);
    EndDialog(dialog, 1);
}

// So that at most one row is selected in the two lists together.
void ClearSelection(HWND dialog, int listId) {
    SendDlgItemMessageA(dialog, listId, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void OnNameListCommand(HWND dialog, DialogParams& params, UINT code) {
    if (code == LBN_SELCHANGE) {
        // Clearing by LB_SETCURSEL sends no LBN_SELCHANGE, so the two lists' handlers do not set
        // each other off.
        ClearSelection(dialog, IDC_SCORES_SCORE_LIST);
    } else if (code == LBN_DBLCLK) {
        EditSelectedName(dialog, params);
    }
}

void OnScoreListCommand(HWND dialog, const DialogParams& params, UINT code) {
    if (code == LBN_SELCHANGE) {
        ClearSelection(dialog, IDC_SCORES_NAME_LIST);
    } else if (code == LBN_DBLCLK) {
        EditSelectedScore(dialog, params);
    }
}

void OnScoresCommand(HWND dialog, DialogParams& params, int id, HWND, UINT code) {
    switch (id) {
    case IDC_SCORES_NAME_LIST:
        OnNameListCommand(dialog, params, code);
        break;
    case IDC_SCORES_SCORE_LIST:
        OnScoreListCommand(dialog, params, code);
        break;
    default:
        break;
    }
}

// Keeps a row within 0..topRowMax. The row comes in as an int, so a step past the end is limited
// before it is narrowed to 16 bits.
int16_t LimitedRow(int row, int16_t topRowMax) {
    return static_cast<int16_t>(row < 0 ? 0 : row > topRowMax ? topRowMax : row);
}

void OnScoresVScroll(HWND dialog, DialogParams&, HWND control, UINT code, int position) {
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
        // From row 3 this goes to 1; from row 2 or less it goes to 0.
        topRow = topRow > kPageUpRows ? static_cast<int16_t>(topRow - kPageUpRows) : 0;
        break;
    case SB_PAGEDOWN:
        // With topRowMax 6, a page down from row 5 asks for 8 and stops at 6.
        topRow = LimitedRow(topRow + kPageDownRows, state.topRowMax);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // A drag reports a position on the scale set by SetScrollRange, which is already a top
        // row. SB_THUMBTRACK arrives while the thumb is still moving, so the lists follow it.
        topRow = static_cast<int16_t>(position);
        break;
    default:
        break;
    }
    // A scroll bar control does not keep its thumb at the new place by itself. Codes not handled
    // above, such as SB_ENDSCROLL, just set the same row again.
    SetScrollPos(control, SB_CTL, topRow, TRUE);
    SendDlgItemMessageA(dialog, IDC_SCORES_NAME_LIST, LB_SETTOPINDEX, static_cast<WPARAM>(topRow),
                        0);
    SendDlgItemMessageA(dialog, IDC_SCORES_SCORE_LIST, LB_SETTOPINDEX, static_cast<WPARAM>(topRow),
                        0);
}

// Adds list commands and scrolling to what EditorDialog gives each dialog: the parameter type, the
// Cancel result and Help.
struct ScoresDialog : EditorDialog {
    static constexpr int kTemplateId = IDD_SCORES;
    static constexpr auto OnInit = OnScoresInitDialog;
    static constexpr auto OnOk = AcceptWorkingCopies;
    static constexpr auto OnCommand = OnScoresCommand;
    static constexpr auto OnVScroll = OnScoresVScroll;
};

} // namespace

// Gives 1 after OK, once the settings have been rewritten, and 0 after Cancel.
int32_t RunScoresDialog(HWND owner, DialogParams& params) {
    return RunModuleDialog<ScoresDialog>(owner, params);
}
