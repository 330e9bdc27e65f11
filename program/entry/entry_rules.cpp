// The entry field's window procedure: the on-screen keyboard follows the focus, the first
// focus places the main window, and typed characters go through the character rules.
#include "entry/entry_field.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "state/state.h"

#include <aygshell.h>

// Room for a rewritten text: the longest text read (19 units) with a point or minus added.
#define REWRITE_LENGTH 32

static LRESULT PassOn(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(g_pfnEditProc, hWnd, uMsg, wParam, lParam);
}

// Sets the field's text (which recomputes the results through EN_CHANGE before it returns)
// and puts the caret at the end.
static void SetTextCaretAtEnd(HWND hWnd, const WCHAR *pszText)
{
    SetWindowTextW(hWnd, pszText);
    int nLength = (int)wcslen(pszText);
    SendMessageW(hWnd, EM_SETSEL, nLength, nLength);
}

static void OnSetFocus(HWND hWnd)
{
    SHSipPreference(hWnd, SIP_UP);
    if (g_state.bFirstFocus)
    {
        int cxScreen = GetSystemMetrics(SM_CXSCREEN);
        int cyScreen = GetSystemMetrics(SM_CYSCREEN);
        MoveWindow(GetParent(hWnd), 0, BAR_HEIGHT, cxScreen, cyScreen - 2 * BAR_HEIGHT, FALSE);
        g_state.bFirstFocus = 0;
    }
}

static LRESULT OnChar(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    WCHAR szText[ENTRY_TEXT_LENGTH] = {};
    GetWindowTextW(hWnd, szText, ENTRY_TEXT_LENGTH);

    DWORD dwSel = (DWORD)SendMessageW(hWnd, EM_GETSEL, 0, 0);
    int p = HIWORD(dwSel);

    // A letter at the end of the text (only a paste can bring one) goes at every keystroke:
    // 65 to 122 are the codes from 'A' to 'z', the few signs between the two cases included.
    int nLength = (int)wcslen(szText);
    if (nLength > 0 && szText[nLength - 1] >= 65 && szText[nLength - 1] <= 122)
    {
        nLength = nLength - 1;
        szText[nLength] = 0;
        SetTextCaretAtEnd(hWnd, szText);
    }
    if (p > nLength)
    {
        p = nLength;
    }

    WCHAR ch = (WCHAR)wParam;
    WCHAR szNew[REWRITE_LENGTH] = {};
    switch (ch)
    {
    case 8: // Backspace
        if (g_state.bSwallowBack)
        {
            g_state.bSwallowBack = 0;
            return 0;
        }
        NKDbgPrintfW(TEXT("<<<<<<<<< Back key >>>>>>>>> \r\n"));
        return PassOn(hWnd, WM_CHAR, wParam, lParam);

    case 32: // Space types nothing, and the next Backspace does nothing either
        g_state.bSwallowBack = 1;
        return 0;

    case '-':
        if (g_state.nCategory == CAT_TEMPERATURE && p == 0 && szText[0] != '-')
        {
            wsprintfW(szNew, TEXT("-%s"), szText);
            SetTextCaretAtEnd(hWnd, szNew);
        }
        // The digits-only control refuses the minus itself.
        return PassOn(hWnd, WM_CHAR, wParam, lParam);

    case '.':
        if (!HasDecimalPoint(szText) && !(szText[0] == '-' && p == 0))
        {
            for (int i = 0; i < p; i++)
            {
                szNew[i] = szText[i];
            }
            wsprintfW(szNew + p, TEXT(".%s"), szText + p);
            SetTextCaretAtEnd(hWnd, szNew);
        }
        // The digits-only control refuses the point itself.
        return PassOn(hWnd, WM_CHAR, wParam, lParam);

    default:
        // Nothing goes in front of a leading minus, and nothing after a leading zero that
        // is not followed by a point.
        if (szText[0] == '-' && p == 0)
        {
            return 0;
        }
        if (szText[0] == '0' && szText[1] != '.')
        {
            return 0;
        }
        return PassOn(hWnd, WM_CHAR, wParam, lParam);
    }
}

LRESULT CALLBACK EntryFieldProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_SETFOCUS:
        OnSetFocus(hWnd);
        return PassOn(hWnd, uMsg, wParam, lParam);

    case WM_KILLFOCUS:
        SHSipPreference(hWnd, SIP_DOWN);
        return PassOn(hWnd, uMsg, wParam, lParam);

    case WM_CHAR:
        return OnChar(hWnd, wParam, lParam);

    default:
        return PassOn(hWnd, uMsg, wParam, lParam);
    }
}
