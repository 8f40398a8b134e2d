// SPDX-License-Identifier: MIT
#include "button_win32.h"
#include "messages_win32.h"
#include "utf16_win32.h"

#include <commctrl.h>

namespace forms::win32::detail {

Win32Button::Win32Button(Win32Form& form, const ControlSpec& settings, int id)
    : Native(form, settings, WC_BUTTONW,
             WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER, 0, id,
             widen(settings.text)) {}

// Other notification codes are ignored, and a button with no events or no clicked handler does
// nothing.
void Win32Button::command(WORD code) {
    if (code == BN_CLICKED && events_ != nullptr && events_->clicked) {
        events_->clicked();
    }
}

LRESULT Win32Button::filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
        case WM_KEYDOWN:
            // Enter, like Space, clicks a focused button; outside a dialog nothing else would.
            if (wParam == VK_RETURN && !keyDown(VK_CONTROL) && !keyDown(VK_MENU) &&
                !keyDown(VK_SHIFT)) {
                // Bit 30 of lParam is set when the key was already down: 0x40000001 is a repeat
                // and doesn't click, so holding Enter clicks once. The repeat is still marked
                // handled.
                if ((lParam & (1 << 30)) == 0) {  // not the key repeating
                    // The same message the system's button sends its parent for a mouse click, so
                    // Enter needs no click path of its own.
                    SendMessageW(GetParent(hwnd_), WM_COMMAND,
                                 MAKEWPARAM(GetDlgCtrlID(hwnd_), BN_CLICKED),
                                 reinterpret_cast<LPARAM>(hwnd_));
                }
                handled = true;
                return 0;
            }
            break;
        case WM_CHAR:
            // The character of a key arrives as a message of its own even when its WM_KEYDOWN was
            // handled, so it is swallowed here too; Ctrl+Enter comes as a line feed.
            if (wParam == L'\r' || wParam == L'\n' || wParam == VK_ESCAPE) {
                handled = true;
                return 0;
            }
            break;
        default:
            break;
    }
    return Native::filter(message, wParam, lParam, handled);
}

}  // namespace forms::win32::detail
