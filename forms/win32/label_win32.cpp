// SPDX-License-Identifier: MIT
#include "label_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <numeric>
#include <utility>

#include "clipboard_win32.h"
#include "fonts_win32.h"
#include "form_window_win32.h"
#include "text_fit.h"

namespace forms::win32::detail {
namespace {

// The caption set in lines with the font selected into `dc`.
std::vector<Glyph> measuredLines(HDC dc, const std::wstring& text, int width, int em) {
    std::vector<int> advances(text.size());
    if (!text.empty()) {
        SIZE total{};
        GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr,
                              advances.data(), &total);
        // From where each character ends to how wide it is.
        std::adjacent_difference(advances.begin(), advances.end(), advances.begin());
    }
    return setLines(text, advances, width, em);
}

}  // namespace

Win32Label::Win32Label(Win32Form& form, const ControlSpec& settings, int id,
                       const std::wstring& text)
    : Native(form, settings, WC_STATICW, SS_OWNERDRAW | SS_NOPREFIX, 0, id, text),
      caption_(text),
      points_(settings.font.value_or(form.defaultFont()).points),
      elide_(settings.elide) {
    shownFont_ = form_.font(fontSpec());
    setLinesNow();
    if (elide_) {
        TOOLINFOW added = tool();
        SendMessageW(form_.toolTips(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&added));
    }
}

Win32Label::~Win32Label() {
    if (elide_) {
        TOOLINFOW removed = tool();
        SendMessageW(form_.toolTips(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&removed));
    }
}

// The label as a tool of the form's tooltip, which sees the pointer by subclassing it. The size
// of the structure before Windows XP's addition, which every version of the controls takes.
TOOLINFOW Win32Label::tool() const {
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(hwnd_);
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    return tool;
}

// The tooltip keeps a copy of the text.
void Win32Label::setToolTip(const std::string& text) {
    std::wstring wide = widen(text);
    TOOLINFOW changed = tool();
    changed.lpszText = wide.data();
    SendMessageW(form_.toolTips(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&changed));
}

void Win32Label::setWideCaption(std::wstring caption) {
    caption_ = std::move(caption);
    anchor_ = caret_ = 0;
    SetWindowTextW(hwnd_, caption_.c_str());
    fitFont();
    setLinesNow();
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (liveRegion_ != nullptr && !caption_.empty()) {
        liveRegion_->announce(caption_);
    }
}

// The largest size, to a quarter point, at which the whole caption fits the label's width.
void Win32Label::fitFont() {
    if (!largest_) {
        return;
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    HDC dc = GetDC(hwnd_);
    FontSpec wanted = *largest_;
    auto fits = [&](double points) {
        wanted.points = points;
        const HGDIOBJ old = SelectObject(dc, form_.font(wanted));
        const int em = Fonts::emOf(points, form_.dpi());
        const std::vector<Glyph> glyphs = measuredLines(dc, caption_, client.right, em);
        SelectObject(dc, old);
        return glyphs.empty() || glyphs.back().line == 0;
    };
    const double points = largestFittingSize(largest_->points, fits);
    ReleaseDC(hwnd_, dc);
    wanted.points = points;
    points_ = points;
    shownFont_ = form_.font(wanted);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(shownFont_), FALSE);
}

void Win32Label::setLinesNow() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    HDC dc = GetDC(hwnd_);
    const HGDIOBJ old = SelectObject(dc, shownFont_);
    glyphs_ = measuredLines(dc, caption_, client.right, Fonts::emOf(points_, form_.dpi()));
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
}

void Win32Label::dpiChanged() {
    Native::dpiChanged();
    shownFont_ = form_.font(fontSpec());
    points_ = fontSpec().value_or(form_.defaultFont()).points;
    fitFont();
    setLinesNow();
}

// One em a line, the first baseline 7/8 of an em below the top, as the layout's faces have
// it; the substitute faces would set the lines far apart with their own metrics.
void Win32Label::draw(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ old = SelectObject(dc, shownFont_);
    SetBkMode(dc, TRANSPARENT);
    const int em = Fonts::emOf(points_, form_.dpi());
    if (elide_) {
        // The first line alone, cut by an ellipsis where it is wider than the label, its
        // baseline where the first of the lines' stands.
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        RECT line = item.rcItem;
        line.top += em * 7 / 8 - metrics.tmAscent;
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, item.rcItem.left, item.rcItem.top, item.rcItem.right,
                          item.rcItem.bottom);
        SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &line,
                  DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT | DT_TOP);
        RestoreDC(dc, saved);
        SelectObject(dc, old);
        return;
    }
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    const std::size_t from = std::min(anchor_, caret_);
    const std::size_t to = std::max(anchor_, caret_);
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const Glyph& glyph = glyphs_[i];
        const bool selected = i >= from && i < to;
        if (selected) {
            const RECT mark{glyph.x, glyph.line * em, glyph.x + glyph.width, (glyph.line + 1) * em};
            FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        if (glyph.blank) {
            continue;
        }
        // A run of the characters on the line, drawn at the places set for them.
        std::size_t end = i + 1;
        while (end < glyphs_.size() && !glyphs_[end].blank && glyphs_[end].line == glyph.line &&
               (end >= from && end < to) == selected) {
            ++end;
        }
        std::vector<INT> advances;
        for (std::size_t k = i; k < end; ++k) {
            advances.push_back(glyphs_[k].width);
        }
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        if (selected) {
            for (std::size_t k = i + 1; k < end; ++k) {
                const RECT mark{glyphs_[k].x, glyph.line * em, glyphs_[k].x + glyphs_[k].width,
                                (glyph.line + 1) * em};
                FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
            }
        }
        ExtTextOutW(dc, glyph.x, glyph.line * em + em * 7 / 8, ETO_CLIPPED, &item.rcItem,
                    caption_.c_str() + i, static_cast<UINT>(end - i), advances.data());
        i = end - 1;
    }
    SelectObject(dc, old);
}

std::size_t Win32Label::characterAt(POINT point) const {
    const int em = Fonts::emOf(points_, form_.dpi());
    // Below the last line is on the last line, as in a text box.
    const int lastLine = glyphs_.empty() ? 0 : glyphs_.back().line;
    const int line = std::min(std::max(0, static_cast<int>(point.y)) / em, lastLine);
    std::size_t at = 0;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const Glyph& glyph = glyphs_[i];
        if (glyph.line < line || (glyph.line == line && point.x >= glyph.x + glyph.width / 2)) {
            at = i + 1;
        }
    }
    return at;
}

std::wstring Win32Label::selectedWideText() const {
    const std::size_t from = std::min(anchor_, caret_);
    const std::size_t to = std::max(anchor_, caret_);
    return caption_.substr(from, to - from);
}

void Win32Label::clearSelection() {
    if (anchor_ != caret_) {
        anchor_ = caret_;
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

// Without the focus, this menu is the way to copy a selection.
void Win32Label::contextMenu(POINT screen) {
    enum : UINT { Copy = 1, SelectAll = 2 };
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | (anchor_ != caret_ ? 0 : MF_GRAYED), Copy, L"复制(&C)");
    AppendMenuW(menu, MF_STRING | (caption_.empty() ? MF_GRAYED : 0), SelectAll, L"全选(&A)");
    if (screen.x == -1 && screen.y == -1) {
        RECT rect{};
        GetWindowRect(hwnd_, &rect);
        screen = {rect.left, rect.top};
    }
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                         screen.x, screen.y, 0, hwnd_, nullptr));
    DestroyMenu(menu);
    if (chosen == Copy) {
        if (const std::wstring selected = selectedWideText(); !selected.empty()) {
            putOnClipboard(hwnd_, selected);
        }
    } else if (chosen == SelectAll) {
        anchor_ = 0;
        caret_ = caption_.size();
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

LRESULT Win32Label::filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (elide_ && message == WM_NCHITTEST) {
        handled = true;  // the pointer resting on it, which its tool sees
        return HTCLIENT;
    }
    if (!selectable_) {
        return Native::filter(message, wParam, lParam, handled);
    }
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
        case WM_NCHITTEST:
            handled = true;  // a static control lets the mouse through to its parent
            return HTCLIENT;
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
            handled = true;
            return TRUE;
        case WM_LBUTTONDOWN:
            anchor_ = caret_ = characterAt(at);
            SetCapture(hwnd_);
            InvalidateRect(hwnd_, nullptr, TRUE);
            handled = true;
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd_) {
                caret_ = characterAt(at);
                InvalidateRect(hwnd_, nullptr, TRUE);
            }
            handled = true;
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd_) {
                caret_ = characterAt(at);
                ReleaseCapture();
                InvalidateRect(hwnd_, nullptr, TRUE);
            }
            handled = true;
            return 0;
        case WM_LBUTTONDBLCLK:
            anchor_ = 0;
            caret_ = caption_.size();
            InvalidateRect(hwnd_, nullptr, TRUE);
            handled = true;
            return 0;
        case WM_CONTEXTMENU:
            contextMenu(at);
            handled = true;
            return 0;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            return 0;  // its selection stays for its menu: no press elsewhere
        default:
            return Native::filter(message, wParam, lParam, handled);
    }
}

}  // namespace forms::win32::detail
