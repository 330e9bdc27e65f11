// Converts the entry text from the source unit into every unit of the category and writes
// the formatted results into the catalogue.
#include "core/convert.h"
#include "core/catalogue.h"
#include "state/handles.h"
#include "state/state.h"

// Results below this get nine decimals, the others two.
static const double SMALL_RESULT = 0.1;
static const double KELVIN_OFFSET = 273.15;
static const double FAHRENHEIT_SCALE = 1.8;
static const double FAHRENHEIT_OFFSET = 32.0;
static const double FAHRENHEIT_TO_CELSIUS = 0.5555555555555556;

// wsprintfW writes at most this many units. A double printed with "%.9lf" takes at most
// about 330, so formatting into a buffer of this size can never overrun it.
#define FORMAT_BUFFER_LENGTH 1024

BOOL ReadEntryValue(double *pValue)
{
    WCHAR szText[ENTRY_TEXT_LENGTH] = {};
    GetWindowTextW(g_hWndEdit, szText, ENTRY_TEXT_LENGTH);
    if (szText[0] == 0)
    {
        return FALSE;
    }
    // Only the longest numeric prefix counts; text without one converts as 0.
    *pValue = wcstod(szText, NULL);
    return TRUE;
}

// Looks at exactly the first 20 units, past the terminator too, so callers pass a buffer of
// at least that size that was zero-filled before it was written.
BOOL HasDecimalPoint(const WCHAR *pText)
{
    for (int i = 0; i < ENTRY_TEXT_LENGTH; i++)
    {
        if (pText[i] == '.')
        {
            return TRUE;
        }
    }
    return FALSE;
}

// Removes the zeros after a decimal point, and the point itself when nothing follows it.
void StripTrailingZeros(WCHAR *pText)
{
    if (!HasDecimalPoint(pText))
    {
        return;
    }
    int i = (int)wcslen(pText) - 1;
    while (i >= 0 && pText[i] == '0')
    {
        pText[i] = 0;
        i = i - 1;
    }
    if (i >= 0 && pText[i] == '.')
    {
        pText[i] = 0;
    }
}

// Formats one result into its slot. A value so large that even without its trailing zeros
// it would not fit the slot (only a pasted text with an exponent can give one) is shown in
// exponent form instead, so the slot is never overrun.
static void StoreResult(WCHAR *pszBuffer, const WCHAR *pszFormat, double dValue, WCHAR *pszSlot)
{
    wsprintfW(pszBuffer, pszFormat, dValue);
    StripTrailingZeros(pszBuffer);
    if (wcslen(pszBuffer) >= TEXT_LENGTH)
    {
        wsprintfW(pszBuffer, TEXT("%.6e"), dValue);
    }
    wcscpy(pszSlot, pszBuffer);
}

void ConvertTemperature(int nSource)
{
    UnitEntry *pUnit = g_aUnit[CAT_TEMPERATURE];
    WCHAR szBuffer[FORMAT_BUFFER_LENGTH] = {};
    double v = 0.0;
    ReadEntryValue(&v);

    double dCelsius;
    double dFahrenheit;
    double dKelvin;
    switch (nSource)
    {
    case 0:
        dCelsius = v;
        dFahrenheit = (v * FAHRENHEIT_SCALE) + FAHRENHEIT_OFFSET;
        dKelvin = v + KELVIN_OFFSET;
        break;
    case 1:
        dCelsius = (v - FAHRENHEIT_OFFSET) * FAHRENHEIT_TO_CELSIUS;
        dFahrenheit = v;
        dKelvin = dCelsius + KELVIN_OFFSET;
        break;
    case 2:
        dCelsius = v - KELVIN_OFFSET;
        dFahrenheit = (dCelsius * FAHRENHEIT_SCALE) + FAHRENHEIT_OFFSET;
        dKelvin = v;
        break;
    default:
        return;
    }
    StoreResult(szBuffer, TEXT("%lf"), dCelsius, pUnit[0].szValue);
    StoreResult(szBuffer, TEXT("%lf"), dFahrenheit, pUnit[1].szValue);
    StoreResult(szBuffer, TEXT("%lf"), dKelvin, pUnit[2].szValue);
}

void RecomputeResults()
{
    int c = g_state.nCategory;
    int s = g_state.nSourceUnit;
    UnitEntry *pUnit = g_aUnit[c];
    double fs = pUnit[s].dFactor;

    double v = 0.0;
    if (!ReadEntryValue(&v))
    {
        for (int e = 0; pUnit[e].dFactor != 0.0; e++)
        {
            pUnit[e].szValue[0] = 0;
        }
        return;
    }

    if (c == CAT_TEMPERATURE)
    {
        ConvertTemperature(s);
        return;
    }

    // The reciprocal is taken once; every unit, the source unit included, goes through the
    // same two multiplications in this order.
    double r = 1.0 / fs;
    WCHAR szBuffer[FORMAT_BUFFER_LENGTH] = {};
    for (int e = 0; pUnit[e].dFactor != 0.0; e++)
    {
        double w = (pUnit[e].dFactor * r) * v;
        if (w < SMALL_RESULT)
        {
            StoreResult(szBuffer, TEXT("%.9lf"), w, pUnit[e].szValue);
        }
        else
        {
            StoreResult(szBuffer, TEXT("%.2lf"), w, pUnit[e].szValue);
        }
    }
}
