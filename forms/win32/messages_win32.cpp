// SPDX-License-Identifier: MIT
#include "messages_win32.h"

namespace forms::win32::detail {

// Sorts the messages that reach a form's inner windows and sends those the form answers to the
// root window above them. Both sends are synchronous, so the form has dealt with a press or
// notification before the inner window goes on. Keys are translated separately, from the virtual
// key and the modifier state.
bool isForwarded(UINT message) {
    switch (message) {
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return true;
        default:
            return false;
    }
}

bool isPress(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

bool isFramePress(UINT message) {
    switch (message) {
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

KeyPress keyPressOf(WPARAM virtualKey) {
    KeyPress press{.shift = keyDown(VK_SHIFT),
                   .control = keyDown(VK_CONTROL),
                   .alt = keyDown(VK_MENU),
                   .meta = keyDown(VK_LWIN) || keyDown(VK_RWIN)};
    switch (virtualKey) {
        case VK_TAB:
            press.name = KeyPress::Name::Tab;
            break;
        case VK_PRIOR:
            press.name = KeyPress::Name::PageUp;
            break;
        case VK_NEXT:
            press.name = KeyPress::Name::PageDown;
            break;
        // A letter's virtual-key code is its capital, so this matches with or without Shift.
        case 'C':
            press.name = KeyPress::Name::C;
            break;
        case VK_INSERT:
            press.name = KeyPress::Name::Insert;
            break;
        // Other keys leave the name at its default; the modifiers are still filled in.
        default:
            break;
    }
    return press;
}

void reportPress(HWND inForm) {
    SendMessageW(GetAncestor(inForm, GA_ROOT), kPressed, 0, 0);
}

LRESULT forwardToForm(HWND container, UINT message, WPARAM wParam, LPARAM lParam) {
    // GA_ROOT leads from the canvas straight to the form, past the table window between them. The
    // result goes back to the control because WM_CTLCOLOR* is answered with a brush.
    return SendMessageW(GetAncestor(container, GA_ROOT), message, wParam, lParam);
}

}  // namespace forms::win32::detail
