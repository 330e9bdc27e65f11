// Conversion of the typed value into every unit of the selected category, and the
// formatting of the results.
#pragma once

#include <windows.h>

// Length of the working copy of the entry text, terminator included.
#define ENTRY_TEXT_LENGTH 20

BOOL ReadEntryValue(double *pValue);
BOOL HasDecimalPoint(const WCHAR *pText);
void StripTrailingZeros(WCHAR *pText);
void ConvertTemperature(int nSource);
void RecomputeResults();
