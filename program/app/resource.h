// Ids of the program's own resources and commands. The category and unit name ids are
// with the catalogue, the bitmap ids with the paint steps.
#pragma once

#define IDS_TITLE 1
#define IDS_CLASS 2
#define IDI_APP 101
#define IDR_MENUBAR 102
#define IDS_CLEAR 103
#define IDS_EXIT 104

#define IDM_EXIT 40000
#define IDM_CLEAR 40001
