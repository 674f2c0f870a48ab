#pragma once

// Menus of the event editor: a bar whose single popup holds the family's items.
#define IDM_ACTIONS 20000
#define IDM_CONDITIONS 20001
#define IDM_EXPRESSIONS 20002

// Menu items: the family's first id plus the event's code.
#define IDM_FIRST_ACTION 25000
#define IDM_ASK_NAME 25000
#define IDM_HIDE 25001
#define IDM_SHOW 25002
#define IDM_RESET 25003
#define IDM_CHANGE_NAME 25004
#define IDM_CHANGE_SCORE 25005
#define IDM_SET_POSITION 25006
#define IDM_SET_X 25007
#define IDM_SET_Y 25008
#define IDM_INSERT_HISCORE 25009

#define IDM_FIRST_CONDITION 26000
#define IDM_HAS_HISCORE 26000
#define IDM_IS_VISIBLE 26001

#define IDM_FIRST_EXPRESSION 27000
#define IDM_HISCORE_VALUE 27000
#define IDM_HISCORE_NAME 27001
#define IDM_TABLE_X 27002
#define IDM_TABLE_Y 27003

// Display texts of the events: the family's first string plus the event's code.
#define IDS_FIRST_CONDITION 28000
#define IDS_HAS_HISCORE 28000
#define IDS_IS_VISIBLE 28001

#define IDS_FIRST_ACTION 28200
#define IDS_ASK_NAME 28200
#define IDS_HIDE 28201
#define IDS_SHOW 28202
#define IDS_RESET 28203
#define IDS_CHANGE_NAME 28204
#define IDS_CHANGE_SCORE 28205
#define IDS_SET_POSITION 28206
#define IDS_SET_X 28207
#define IDS_SET_Y 28208
#define IDS_INSERT_HISCORE 28209

#define IDS_FIRST_EXPRESSION 28400
#define IDS_HISCORE_VALUE 28400
#define IDS_HISCORE_NAME 28401
#define IDS_TABLE_X 28402
#define IDS_TABLE_Y 28403

// Titles under which the editor asks for the values of "Insert a hiscore".
#define IDS_TITLE_NAME 20124
#define IDS_TITLE_SCORE 20125

// Texts that the host reads.
#define IDS_HOST_CODE 1
#define IDS_OBJECT_NAME 2
#define IDS_OBJECT_HINT 3
// The object's description; "%s" is the host's text.
#define IDS_DESCRIPTION 64

// Pictures and data for the host.
#define IDB_OBJECT_PICTURE 300
#define IDB_ICON 400
#define IDB_SECOND_ICON 401
#define IDCUR_OBJECT 402
#define IDR_HOST_DATA 200
