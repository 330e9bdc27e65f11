// Loads the unit catalogue once, when the main window is created, and counts the units of
// a category.
#include "core/catalogue.h"
#include "state/handles.h"

#include <aygshell.h>

UnitEntry g_aUnit[CATEGORY_COUNT][UNIT_SLOTS];
WCHAR g_aszCategoryName[CATEGORY_COUNT][TEXT_LENGTH];
constexpr int g_anUnitCount[CATEGORY_COUNT] = {8, 7, 6, 9, 3};

// The IMEICountry value that selects the regional factors of "ton" and "gallon".
#define REGIONAL_COUNTRY 31

// Which factor a catalogue row takes.
enum
{
    FACTOR_FIXED,
    FACTOR_TON,
    FACTOR_GALLON
};

struct CatalogueRow
{
    int nCategory;
    int nSlot;
    UINT uStringId;
    double dFactor;
    int nKind;
};

// The catalogue in loading order. The string ids do not follow the category order: the
// volume names come before the area names in the string table.
// clang-format off
static constexpr CatalogueRow s_aCatalogue[] = {
    {CAT_LENGTH, 0, 305, 1000000.0, FACTOR_FIXED},
    {CAT_LENGTH, 1, 306, 100000.0, FACTOR_FIXED},
    {CAT_LENGTH, 2, 307, 1000.0, FACTOR_FIXED},
    {CAT_LENGTH, 3, 308, 1.0, FACTOR_FIXED},
    {CAT_LENGTH, 4, 309, 39370.0789, FACTOR_FIXED},
    {CAT_LENGTH, 5, 310, 3280.84, FACTOR_FIXED},
    {CAT_LENGTH, 6, 311, 1093.613, FACTOR_FIXED},
    {CAT_LENGTH, 7, 312, 0.62137, FACTOR_FIXED},
    {CAT_WEIGHT, 0, 313, 1000000.0, FACTOR_FIXED},
    {CAT_WEIGHT, 1, 314, 1000.0, FACTOR_FIXED},
    {CAT_WEIGHT, 2, 315, 1.0, FACTOR_FIXED},
    {CAT_WEIGHT, 3, 316, 0.001, FACTOR_TON},
    {CAT_WEIGHT, 4, 317, 2.20459, FACTOR_FIXED},
    {CAT_WEIGHT, 5, 318, 15432.0, FACTOR_FIXED},
    {CAT_WEIGHT, 6, 319, 35.273, FACTOR_FIXED},
    {CAT_AREA, 0, 329, 1.0, FACTOR_FIXED},
    {CAT_AREA, 1, 330, 0.01, FACTOR_FIXED},
    {CAT_AREA, 2, 331, 10.763809, FACTOR_FIXED},
    {CAT_AREA, 3, 332, 1.195979, FACTOR_FIXED},
    {CAT_AREA, 4, 333, 0.000247, FACTOR_FIXED},
    {CAT_AREA, 5, 334, 0.0001, FACTOR_FIXED},
    {CAT_VOLUME, 0, 320, 1000000.0, FACTOR_FIXED},
    {CAT_VOLUME, 1, 321, 1000.0, FACTOR_FIXED},
    {CAT_VOLUME, 2, 322, 1000000.0, FACTOR_FIXED},
    {CAT_VOLUME, 3, 323, 1.0, FACTOR_FIXED},
    {CAT_VOLUME, 4, 324, 61027.0, FACTOR_FIXED},
    {CAT_VOLUME, 5, 325, 35.31, FACTOR_FIXED},
    {CAT_VOLUME, 6, 326, 1.3, FACTOR_FIXED},
    {CAT_VOLUME, 7, 327, 264.18, FACTOR_GALLON},
    {CAT_VOLUME, 8, 328, 1000000.0, FACTOR_FIXED},
    {CAT_TEMPERATURE, 0, 335, 1.0, FACTOR_FIXED},
    {CAT_TEMPERATURE, 1, 336, 1.0, FACTOR_FIXED},
    {CAT_TEMPERATURE, 2, 337, 1.0, FACTOR_FIXED},
};
// clang-format on

// The rows of one category in the catalogue, for holding the unit counts to it.
static constexpr int CatalogueRows(int nCategory)
{
    int n = 0;
    for (const CatalogueRow &row : s_aCatalogue)
    {
        n += row.nCategory == nCategory ? 1 : 0;
    }
    return n;
}

static_assert(CatalogueRows(CAT_LENGTH) == g_anUnitCount[CAT_LENGTH] &&
                  CatalogueRows(CAT_WEIGHT) == g_anUnitCount[CAT_WEIGHT] &&
                  CatalogueRows(CAT_AREA) == g_anUnitCount[CAT_AREA] &&
                  CatalogueRows(CAT_VOLUME) == g_anUnitCount[CAT_VOLUME] &&
                  CatalogueRows(CAT_TEMPERATURE) == g_anUnitCount[CAT_TEMPERATURE],
              "each category's unit count is the number of its rows in the catalogue");

void LoadUnitCatalogue()
{
    // The regional variant applies only when the value was read and is 31; a missing key or
    // value leaves the default factors.
    DWORD dwCountry = 0;
    HRESULT hr = RegistryGetDWORD(HKEY_LOCAL_MACHINE, TEXT("System\\State\\Dastrel\\Phone"),
                                  TEXT("IMEICountry"), &dwCountry);
    BOOL bRegional = (hr == S_OK && dwCountry == REGIONAL_COUNTRY);

    for (int c = 0; c < CATEGORY_COUNT; c++)
    {
        LoadStringW(g_hInst, IDS_CATEGORY_FIRST + c, g_aszCategoryName[c], TEXT_LENGTH);
    }

    // Each unit is assembled in a staging record with an empty result and copied whole.
    UnitEntry staging = {};
    staging.szValue[0] = 0;
    for (size_t i = 0; i < sizeof(s_aCatalogue) / sizeof(s_aCatalogue[0]); i++)
    {
        const CatalogueRow *pRow = &s_aCatalogue[i];
        LoadStringW(g_hInst, pRow->uStringId, staging.szName, TEXT_LENGTH);
        staging.dFactor = pRow->dFactor;
        if (pRow->nKind == FACTOR_TON && bRegional)
        {
            staging.dFactor = 0.0009842065276;
        }
        else if (pRow->nKind == FACTOR_GALLON && bRegional)
        {
            staging.dFactor = 219.97;
        }
        g_aUnit[pRow->nCategory][pRow->nSlot] = staging;
    }
}

// Counts the slots from slot 0 up to the first empty one. Every category ends with an empty
// slot, which stops the count.
int CountUnits(int nCategory)
{
    int n = 0;
    while (g_aUnit[nCategory][n].dFactor != 0.0)
    {
        n = n + 1;
    }
    return n;
}
