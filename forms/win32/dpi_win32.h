// SPDX-License-Identifier: MIT
// The DPI a window is shown at, and twips to the pixels of a DPI, on every Windows from 7 on:
// the functions later systems add are looked up at run time.
#pragma once

#include <windows.h>

#include "forms_runtime.h"

namespace forms::win32::detail {

// A place in the pixels of a DPI, rounded as every toolkit rounds it (twips.h), relative to an
// origin given in twips.
RECT toPixels(const TwipsRect& rect, UINT dpi, double originLeft = 0, double originTop = 0);

// The functions for DPI that Windows 7 lacks, found at run time, each null where the system
// has none. They are looked up once; a test may replace them to stand for an older system.
struct DpiFunctions {
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;  // user32, Windows 10 1607
    // shcore, Windows 8.1: the monitor, MDT_EFFECTIVE_DPI (0), then the DPI across and down.
    HRESULT(WINAPI* getDpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;  // 1607
};
DpiFunctions& dpiFunctions();

// The DPI a window is shown at: its own where Windows says (10 1607 and later), its monitor's
// (8.1 and later), the system's otherwise.
UINT dpiOf(HWND window);
// AdjustWindowRectEx for a DPI, where Windows can (10 1607 and later); for the system's
// otherwise.
bool adjustForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace forms::win32::detail
