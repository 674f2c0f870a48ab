// Numbers of the editor's dialogs, their controls and their messages.
#pragma once

#define IDD_SETUP 20003
#define IDD_SCORES 20004
#define IDD_NAME 20005
#define IDD_VALUE 20007

// Setup dialog.
#define IDC_SETUP_FONT 20100
#define IDC_SETUP_NAME_FIRST 20101
#define IDC_SETUP_HIDE_AT_START 20102
#define IDC_SETUP_COUNT_SCROLL 20103
#define IDC_SETUP_LENGTH_SCROLL 20104
#define IDC_SETUP_COUNT_EDIT 20105
#define IDC_SETUP_LENGTH_EDIT 20106
#define IDC_SETUP_SCORES 20107
#define IDC_SETUP_CHECK_AT_START 20108
#define IDC_SETUP_NAMES_ONLY 20109

// Default scores dialog and name dialog.
#define IDC_SCORES_NAME_LIST 20110
#define IDC_SCORES_SCORE_LIST 20111
#define IDC_SCORES_ROW_SCROLL 20112
#define IDC_NAME_EDIT 20113

// The Help button of every editor dialog.
#define IDC_DIALOG_HELP 20114

// Value dialog.
#define IDC_VALUE_EDIT 20121
#define IDC_VALUE_SLIDER 20122

// Strings.
#define IDS_DEFAULT_NAME 20115
#define IDS_COUNT_INVALID 20116
#define IDS_NAME_LENGTH_INVALID 20117
#define IDS_NAME_TOO_LONG 20118
#define IDS_NEW_SCORE_VALUE 20119
