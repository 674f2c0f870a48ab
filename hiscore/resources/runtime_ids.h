#pragma once

// The run-time name dialog and its controls.
#define IDD_PLAYER_NAME 20006
#define IDC_PLAYER_NAME 20123

// Texts of the run-time name dialog.
#define IDS_PLAYER 20120
