// Numbers of the sandbox's own resources: the play window's menu and shortcuts, and the prompt
// that asks for a value.
#pragma once

#define IDR_PLAY_MENU 100
#define IDR_PLAY_KEYS 101
#define IDD_PROMPT 102
#define IDC_PROMPT_EDIT 100

// The play window's commands.
#define IDM_CREATE 40001
#define IDM_DESTROY 40002
#define IDM_RELOAD 40003
#define IDM_PICTURE 40004
#define IDM_EXIT 40005
#define IDM_PLAYERS_1 40006
#define IDM_PLAYERS_2 40007
#define IDM_PLAYERS_3 40008
#define IDM_PLAYERS_4 40009
#define IDM_SCORE_1 40010
#define IDM_SCORE_2 40011
#define IDM_SCORE_3 40012
#define IDM_SCORE_4 40013
#define IDM_ADD_1 40014
#define IDM_ADD_2 40015
#define IDM_ADD_3 40016
#define IDM_ADD_4 40017
#define IDM_OPEN_EDITOR 40018
#define IDM_NEW_OBJECT 40019
#define IDM_SETUP 40020
#define IDM_PRINT_MENUS 40021
#define IDM_CHECK_AGAIN 40022
#define IDM_PAUSE 40023
#define IDM_ONE_FRAME 40024

// The Actions menu's place in the menu bar, and its items' commands (this first one plus the
// action's code) when the module offers no action menu of its own.
#define IDM_ACTIONS_POSITION 2
#define IDM_FALLBACK_ACTION 41000
