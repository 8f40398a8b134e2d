// SPDX-License-Identifier: MIT
// What the Win32 forms layer's files share and nothing outside them needs: texts between the
// sheet's UTF-8 and the API's UTF-16, twips to the pixels of a DPI, the DPI a window is shown
// at, how a child window hands its controls' notifications on to the form that owns them, the
// keys held down and the clipboard.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "forms_runtime.h"

namespace forms::win32::detail {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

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

// The window whose notifications (WM_COMMAND, WM_DRAWITEM, WM_CTLCOLOR*) every container of
// controls passes on, so that one procedure answers them all.
LRESULT forwardToForm(HWND container, UINT message, WPARAM wParam, LPARAM lParam);
bool isForwarded(UINT message);

// A mouse button going down in a window's client area, or on its frame (for a child window:
// its border, its scroll bar). Sent to the form as kPressed from the windows of its own that
// are no control, the course table's, so that every press in the form reaches it.
bool isPress(UINT message);
bool isFramePress(UINT message);
constexpr UINT kPressed = WM_APP + 1;
void reportPress(HWND inForm);

// Whether `key` (a virtual key) is held down as the message being handled came.
inline bool keyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Plain text on the clipboard, owned by `owner`.
void putOnClipboard(HWND owner, std::wstring_view text);

}  // namespace forms::win32::detail
