// The program's bitmap resources and the two ways they are drawn.
#pragma once

#include <windows.h>

#define IDB_HEADER 200
#define IDB_CATEGORY_BUTTON 201
#define IDB_UNIT_BUTTON 202
#define IDB_ENTRY_FRAME 203
#define IDB_CATEGORY_BUTTON_OPEN 204
#define IDB_UNIT_BUTTON_OPEN 205
#define IDB_RESULT_TRACK 206
#define IDB_RESULT_THUMB 207
#define IDB_LIST_TRACK 208
#define IDB_LIST_THUMB 209
#define IDB_HEADER_HOR 210
#define IDB_CATEGORY_BUTTON_HOR 211
#define IDB_UNIT_BUTTON_HOR 212
#define IDB_ENTRY_FRAME_HOR 213
#define IDB_CATEGORY_BUTTON_OPEN_HOR 214
#define IDB_UNIT_BUTTON_OPEN_HOR 215
#define IDB_RESULT_TRACK_HOR 216
#define IDB_LIST_TRACK_HOR 218

// Loads a bitmap of the program's resources; the caller deletes it after drawing.
HBITMAP LoadProgramBitmap(int nId);
void BlitBitmap(HDC hdc, int x, int y, HBITMAP hbm);
void StretchBitmap(HDC hdc, int x, int y, int nWidth, int nHeight, HBITMAP hbm);
