// SPDX-License-Identifier: MIT
// How the windows of a form pass on to it what it answers for them: the notifications of
// controls inside containers, the mouse presses anywhere in it, and the keys.
#pragma once

#include <windows.h>

#include "native_form.h"

namespace forms::win32::detail {

// The window whose notifications (WM_COMMAND, WM_DRAWITEM, WM_CTLCOLOR*) every container of
// controls passes on, so that one procedure answers them all.
LRESULT forwardToForm(HWND container, UINT message, WPARAM wParam, LPARAM lParam);
bool isForwarded(UINT message);

// A mouse button going down in a window's client area, or on its frame (for a child window:
// its border, its scroll bar). Sent to the form as kPressed from the windows of its own that
// are no control, the row table's, so that every press in the form reaches it.
bool isPress(UINT message);
bool isFramePress(UINT message);
constexpr UINT kPressed = WM_APP + 1;
void reportPress(HWND inForm);

// Whether `key` (a virtual key) is held down as the message being handled came.
inline bool keyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// A key that went down (WM_KEYDOWN's virtual key) as the form's table of keys names it, with
// the modifiers held as it came.
KeyPress keyPressOf(WPARAM virtualKey);

}  // namespace forms::win32::detail
