// The catalogue of categories and units: names from the string table, conversion factors
// from constants, and one result text per unit.
#pragma once

#include <windows.h>

#define CAT_LENGTH 0
#define CAT_WEIGHT 1
#define CAT_AREA 2
#define CAT_VOLUME 3
#define CAT_TEMPERATURE 4

#define CATEGORY_COUNT 5
// Slots per category; every category ends with at least one empty slot.
#define UNIT_SLOTS 10
// Length of a name or result buffer in UTF-16 units, terminator included.
#define TEXT_LENGTH 100

// String id of the name of category 0; category c has IDS_CATEGORY_FIRST + c.
#define IDS_CATEGORY_FIRST 300

// One unit: its name, how many of it make one base unit (0.0 marks an empty slot), and
// the current result text.
struct UnitEntry
{
    WCHAR szName[TEXT_LENGTH];
    double dFactor;
    WCHAR szValue[TEXT_LENGTH];
};

extern UnitEntry g_aUnit[CATEGORY_COUNT][UNIT_SLOTS];
extern WCHAR g_aszCategoryName[CATEGORY_COUNT][TEXT_LENGTH];
extern const int g_anUnitCount[CATEGORY_COUNT];

void LoadUnitCatalogue();
int CountUnits(int nCategory);
