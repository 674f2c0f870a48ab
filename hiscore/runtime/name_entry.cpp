// The start-of-frame check of the players' scores and the dialog that asks one player for a name.
#include "hiscore/runtime/name_entry.h"

#include <cstring>

#include "hiscore/host/numbers.h"
#include "hiscore/host/services.h"
#include "hiscore/module/exports.h"
#include "hiscore/module/module_dialog.h"
#include "hiscore/module/module_instance.h"
#include "hiscore/resources/resource_ids.h"
#include "hiscore/runtime/players.h"
#include "hiscore/runtime/redraw.h"
#include "hiscore/core/neighbour_sort.h"
#include "hiscore/core/number_text.h"
#include "hiscore/table/shared_table.h"

namespace {

constexpr int kRequestNameBytes = 64;
constexpr int kCaptionPieceBytes = 128;
constexpr int kCaptionBytes =
    (kCaptionPieceBytes - 1) + 3 + (kCaptionPieceBytes - 1) + 1 + (kSignedTextBytes - 1) + 1;

// Set by the first start-of-frame check, whichever object makes it: that check is put off by one
// call. Clear when the module is loaded; nothing clears it afterwards.
bool checkDeferred = false;

// What the dialog is handed: the score for its caption, and the room for the name typed.
struct PlayerNameRequest {
    uint32_t score;
    char name[kRequestNameBytes];
};

// Best score first; of two equal scores the lower player number stays first.
void OrderPlayers(const uint32_t (&scores)[kPlayerCount], uint32_t (&order)[kPlayerCount]) {
    for (int k = 0; k < kPlayerCount; ++k) {
        order[k] = static_cast<uint32_t>(k + 1);
    }
    SortByNeighbourSwaps(
        kPlayerCount, [&](int k) { return scores[order[k] - 1] < scores[order[k + 1] - 1]; },
        [&](int k) {
            const uint32_t first = order[k];
            order[k] = order[k + 1];
            order[k + 1] = first;
        });
}

BOOL OnPlayerNameInitDialog(HWND window, const PlayerNameRequest& request) {
    // Each piece is read with its own bound, so that the whole always fits.
    char caption[kCaptionBytes] = {};
    GetWindowTextA(window, caption, kCaptionPieceBytes);
    std::strcat(caption, " - ");
    LoadStringA(moduleInstance, IDS_PLAYER, caption + std::strlen(caption), kCaptionPieceBytes);
    std::strcat(caption, " ");
    // The caption shows the score signed, unlike the table.
    FormatSigned(static_cast<int32_t>(request.score), caption + std::strlen(caption));
    SetWindowTextA(window, caption);
    return TRUE;
}

// OK is answered as handled.
BOOL AcceptPlayerName(HWND window, PlayerNameRequest& request) {
    GetDlgItemTextA(window, IDC_PLAYER_NAME, request.name, kRequestNameBytes);
    EndDialog(window, kNameEntered);
    return TRUE;
}

// There is no Cancel: only OK ends the dialog, and every other command is left to the dialog
// manager.
struct PlayerNameDialog {
    using Param = PlayerNameRequest;
    static constexpr int kTemplateId = IDD_PLAYER_NAME;
    static constexpr auto OnInit = OnPlayerNameInitDialog;
    static constexpr auto OnOk = AcceptPlayerName;
};

} // namespace

uint32_t __stdcall AskPlayerName(RunObject* object, uint32_t playerArgument, uint32_t) {
    RunHeader* header = object->runHeader;
    // Only the four score slots exist, whatever the host says of the number of players.
    const int index = PlayerSlotOf(playerArgument);
    if (index < 0 || index >= header->playerCount) {
        return 0;
    }
    ApplicationRecord* application = ApplicationOf(header);
    const uint32_t score = application->playerScores[index];
    if (!sharedTable.Qualifies(object, score)) {
        return 0;
    }
    header->EnterModal(object, 0, 0);
    PlayerNameRequest request{};
    request.score = score;
    RunModuleDialog<PlayerNameDialog>(HostGetMainWindow(header->displayHandle), request);
    header->LeaveModal(object, 0, 0);
    // The score may have changed while the dialog was open.
    if (sharedTable.Insert(object, application->playerScores[index], request.name)) {
        RedrawWhileVisible(object);
    }
    return 0;
}

HISCORE_EXPORT uint32_t __stdcall HandleRunObject(RunObject* object) {
    if ((object->options & CheckAtStart) == 0) {
        return kHandleDone;
    }
    if (!checkDeferred) {
        checkDeferred = true;
        return kHandleAgain;
    }
    uint32_t order[kPlayerCount];
    OrderPlayers(ApplicationOf(object->runHeader)->playerScores, order);
    // All four in turn: AskPlayerName itself passes over the players who are not in the game, so
    // that a lower-numbered player behind an absent one with a better score is still asked.
    for (uint32_t player : order) {
        AskPlayerName(object, player, 0);
    }
    return kHandleDone;
}
