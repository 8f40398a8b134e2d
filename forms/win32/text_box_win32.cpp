// SPDX-License-Identifier: MIT
#include "text_box_win32.h"

#include <commctrl.h>

#include <utility>

#include "utf16_win32.h"

namespace forms::win32::detail {
namespace {

// Where an edit control's selection starts and ends.
std::pair<DWORD, DWORD> selectionOf(HWND box) {
    DWORD from = 0;
    DWORD to = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {from, to};
}

}  // namespace

Win32TextBox::Win32TextBox(Win32Form& form, const ControlSpec& settings, int id,
                           const std::wstring& text)
    : Native(form, settings, WC_EDITW,
             WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | (settings.readOnly ? ES_READONLY : 0),
             WS_EX_CLIENTEDGE, id, text) {
    SendMessageW(hwnd_, EM_SETLIMITTEXT, 0, 0);  // no limit but the system's
}

std::wstring Win32TextBox::wideText() const {
    std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    shown.resize(static_cast<std::size_t>(
        GetWindowTextW(hwnd_, shown.data(), static_cast<int>(shown.size()))));
    return shown;
}

void Win32TextBox::setText(const std::string& text) {
    writing_ = true;
    SetWindowTextW(hwnd_, widen(text).c_str());
    writing_ = false;
}

void Win32TextBox::setReadOnly(bool readOnly) {
    SendMessageW(hwnd_, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);  // its background follows
}

void Win32TextBox::setFocus(FocusBy how) {
    if (how != FocusBy::Program) {
        SendMessageW(hwnd_, EM_SETSEL, 0, -1);  // as the dialog manager does
    }
    Native::setFocus(how);
}

std::string Win32TextBox::selectedText() const {
    const auto [from, to] = selectionOf(hwnd_);
    const std::wstring shown = wideText();
    return from < to && to <= shown.size()
               ? narrow(std::wstring_view(shown).substr(from, to - from))
               : std::string();
}

// The edit control tells no one of a change of its selection: the keys and the mouse that
// may make one are watched instead.
LRESULT Win32TextBox::watchSelection(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    const LRESULT result = Native::filter(message, wParam, lParam, handled);
    if (handled) {
        return result;
    }
    const auto before = selectionOf(hwnd_);
    const LRESULT own = DefSubclassProc(hwnd_, message, wParam, lParam);
    handled = true;
    if (hwnd_ == nullptr) {
        return own;
    }
    if (const auto after = selectionOf(hwnd_);
        after.first != after.second && after != before && events_ != nullptr && events_->selected) {
        events_->selected();
    }
    return own;
}

void Win32TextBox::command(WORD code) {
    if (code == EN_CHANGE && !writing_ && events_ != nullptr && events_->changed) {
        events_->changed(narrow(wideText()));
    }
}

LRESULT Win32TextBox::filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
        case WM_CHAR:
            // Enter and Esc press nothing, and a single-line edit outside a dialog would beep.
            if (wParam == L'\r' || wParam == L'\n' || wParam == VK_ESCAPE) {
                handled = true;
                return 0;
            }
            return watchSelection(message, wParam, lParam, handled);
        case WM_KEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            return watchSelection(message, wParam, lParam, handled);
        case WM_NCHITTEST: {
            // Wine finds nothing at all on the sunken edge and drops the wheel turned over it:
            // the edge is the box's border, as Windows has it.
            const LRESULT hit = DefSubclassProc(hwnd_, message, wParam, lParam);
            handled = true;
            return hit == HTNOWHERE ? HTBORDER : hit;
        }
        case WM_SETTEXT:
            // Assistive technology writes where a user could type, never into a read-only box.
            if (!writing_ && readOnly()) {
                handled = true;
                return FALSE;
            }
            break;
        case WM_GETOBJECT:
            if (const auto object = accessibleName_.answer(hwnd_, wParam, lParam)) {
                handled = true;
                return *object;
            }
            break;
        default:
            break;
    }
    return Native::filter(message, wParam, lParam, handled);
}

}  // namespace forms::win32::detail
