// SPDX-License-Identifier: MIT
#include "control_win32.h"

#include <commctrl.h>

#include "dpi_win32.h"
#include "form_window_win32.h"
#include "messages_win32.h"

namespace forms::win32::detail {
namespace {

constexpr UINT_PTR kSubclassId = 1;

}  // namespace

Native::Native(Win32Form& form, const ControlSpec& settings, const wchar_t* windowClass,
               DWORD style, DWORD exStyle, int id, const std::wstring& text)
    : form_(form), twips_(settings.rect), inTable_(settings.inTable), font_(settings.font) {
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (!settings.hidden) {
        style |= WS_VISIBLE;
    }
    if (settings.disabled) {
        style |= WS_DISABLED;
    }
    const RECT at = inTable_ ? form.table()->toCanvas(twips_) : toPixels(twips_, form.dpi());
    hwnd_ = CreateWindowExW(exStyle, windowClass, text.c_str(), style, at.left, at.top,
                            at.right - at.left, at.bottom - at.top, form.parentFor(settings),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowSubclass(hwnd_, &Native::subclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    applyFont();
    form_.registerNative(this);
}

Native::~Native() {
    form_.forgetNative(this);
    if (hwnd_ != nullptr) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        RemoveWindowSubclass(hwnd_, &Native::subclassProc, kSubclassId);
        DestroyWindow(hwnd_);
    }
}

Native* Native::of(HWND window) {
    return window == nullptr ? nullptr
                             : reinterpret_cast<Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Native::applyFont() {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form_.font(font_)), FALSE);
}

void Native::placeAt(const TwipsRect& rect) {
    twips_ = rect;
    const RECT at = inTable_ ? form_.table()->toCanvas(twips_) : toPixels(twips_, form_.dpi());
    SetWindowPos(hwnd_, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Native::moveTop(float top) {
    TwipsRect rect = twips_;
    rect.top = top;
    placeAt(rect);
}

void Native::dpiChanged() {
    placeAt(twips_);
    applyFont();
}

LRESULT CALLBACK Native::subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR data) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &Native::subclassProc, kSubclassId);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        // From now on the system may give the handle to another window.
        reinterpret_cast<Native*>(data)->hwnd_ = nullptr;
        return result;
    }
    bool handled = false;
    const LRESULT result =
        reinterpret_cast<Native*>(data)->filter(message, wParam, lParam, handled);
    return handled ? result : DefSubclassProc(window, message, wParam, lParam);
}

LRESULT Native::filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (isPress(message) || isFramePress(message)) {
        form_.pressed();
    }
    switch (message) {
        case WM_KEYDOWN:
            handled = form_.key(wParam);
            break;
        case WM_CHAR:
            // What the keys above have already done.
            handled = wParam == L'\t' || (wParam == 0x03 && form_.copyCharacter());
            break;
        case WM_MOUSEWHEEL: {
            // The wheel goes to the focused control; it scrolls what is under the pointer.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            handled = form_.wheel(at, GET_WHEEL_DELTA_WPARAM(wParam));
            break;
        }
        case WM_SETFOCUS:
            form_.gotFocus(*this);
            if (events_ != nullptr && events_->focused) {
                events_->focused();
            }
            break;
        default:
            break;
    }
    return 0;
}

void Native::setFocus(FocusBy) {
    form_.focus(hwnd_);
}

bool Native::canTakeFocus() const {
    const auto style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
    return (style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

}  // namespace forms::win32::detail
