// SPDX-License-Identifier: MIT
#include "course_table_win32.h"

#include <algorithm>

namespace forms::win32::detail {
namespace {

constexpr wchar_t kTableClass[] = L"WeightedScoreCourseTable";
constexpr wchar_t kCanvasClass[] = L"WeightedScoreCourseRows";

// Twenty pixels at 96 DPI a line, as a Qt scroll area steps.
int lineStep(UINT dpi) {
    return MulDiv(20, static_cast<int>(dpi), 96);
}

}  // namespace

CourseTable::CourseTable(HWND form, const TwipsRect& area, UINT dpi) : area_(area), dpi_(dpi) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpfnWndProc = &CourseTable::tableProc;
        wc.lpszClassName = kTableClass;
        RegisterClassExW(&wc);
        wc.lpfnWndProc = &CourseTable::canvasProc;
        wc.lpszClassName = kCanvasClass;
        RegisterClassExW(&wc);
        return true;
    }();
    (void)registered;

    const RECT place = toPixels(area_, dpi_);
    // WS_EX_CONTROLPARENT: Tab and Shift+Tab go through the rows as through the form's own
    // controls, in the order they were made.
    table_ = CreateWindowExW(WS_EX_CONTROLPARENT, kTableClass, L"",
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL, place.left,
                             place.top, place.right - place.left, place.bottom - place.top, form,
                             nullptr, GetModuleHandleW(nullptr), this);
    canvas_ =
        CreateWindowExW(WS_EX_CONTROLPARENT, kCanvasClass, L"",
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, place.right - place.left,
                        place.bottom - place.top, table_, nullptr, GetModuleHandleW(nullptr), this);
    fit();
}

CourseTable::~CourseTable() {
    if (IsWindow(table_)) {
        SetWindowLongPtrW(table_, GWLP_USERDATA, 0);
        SetWindowLongPtrW(canvas_, GWLP_USERDATA, 0);
    }
}

LRESULT CALLBACK CourseTable::tableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<CourseTable*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        switch (message) {
            case WM_VSCROLL:
                self->scrolled(wParam);
                return 0;
            case WM_MOUSEWHEEL: {
                const POINT at{static_cast<short>(LOWORD(lParam)),
                               static_cast<short>(HIWORD(lParam))};
                self->wheel(at, GET_WHEEL_DELTA_WPARAM(wParam));
                return 0;
            }
            case WM_SIZE:
                self->fit();
                break;
            default:
                break;
        }
    }
    if (isForwarded(message)) {
        return forwardToForm(window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK CourseTable::canvasProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (message == WM_MOUSEWHEEL) {
        return SendMessageW(GetParent(window), message, wParam, lParam);
    }
    if (isForwarded(message)) {
        return forwardToForm(window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void CourseTable::beginChanges() {
    SendMessageW(canvas_, WM_SETREDRAW, FALSE, 0);
}

void CourseTable::endChanges(float rowsBottom) {
    rowsBottom_ = rowsBottom;
    SendMessageW(canvas_, WM_SETREDRAW, TRUE, 0);
    fit();
    RedrawWindow(table_, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

int CourseTable::page() const {
    RECT client{};
    GetClientRect(table_, &client);
    return client.bottom - client.top;
}

// The canvas is as tall as the rows, and never less than the table; the scroll bar shows
// only while the rows reach below the table.
void CourseTable::fit() {
    const int rowsHeight = toPixels(rowsBottom_, dpi_) - toPixels(area_.top, dpi_);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = std::max(rowsHeight, 0) - 1;
    info.nPage = static_cast<UINT>(std::max(page(), 0));
    SetScrollInfo(table_, SB_VERT, &info, TRUE);
    RECT client{};
    GetClientRect(table_, &client);
    const int height = std::max(rowsHeight, static_cast<int>(client.bottom));
    SetWindowPos(canvas_, nullptr, 0, -offset_, client.right, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    scrollTo(offset_);
}

void CourseTable::scrolled(WPARAM request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(table_, SB_VERT, &info);
    switch (LOWORD(request)) {
        case SB_LINEUP:
            scrollTo(offset_ - lineStep(dpi_));
            break;
        case SB_LINEDOWN:
            scrollTo(offset_ + lineStep(dpi_));
            break;
        case SB_PAGEUP:
            scrollTo(offset_ - page());
            break;
        case SB_PAGEDOWN:
            scrollTo(offset_ + page());
            break;
        case SB_TOP:
            scrollTo(0);
            break;
        case SB_BOTTOM:
            scrollTo(info.nMax);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The message's own position has 16 bits; the rows reach further than that.
            scrollTo(info.nTrackPos);
            break;
        default:
            break;
    }
}

void CourseTable::scrollTo(int offset) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(table_, SB_VERT, &info);
    const int last = std::max(0, info.nMax + 1 - static_cast<int>(info.nPage));
    offset = std::clamp(offset, 0, last);
    info.fMask = SIF_POS;
    info.nPos = offset;
    SetScrollInfo(table_, SB_VERT, &info, TRUE);
    if (offset != offset_) {
        offset_ = offset;
        SetWindowPos(canvas_, nullptr, 0, -offset_, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    }
}

void CourseTable::ensureVisible(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, canvas_, reinterpret_cast<POINT*>(&rect), 2);
    if (rect.top < offset_) {
        scrollTo(rect.top);
    } else if (rect.bottom > offset_ + page()) {
        scrollTo(rect.bottom - page());
    }
}

bool CourseTable::wheel(POINT screen, int delta) {
    RECT over{};
    GetWindowRect(table_, &over);
    if (!PtInRect(&over, screen)) {
        return false;
    }
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    wheelRest_ += delta;
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ %= WHEEL_DELTA;
    if (notches != 0) {
        const int step =
            lines == WHEEL_PAGESCROLL ? page() : static_cast<int>(lines) * lineStep(dpi_);
        scrollTo(offset_ - notches * step);
    }
    return true;
}

void CourseTable::setDpi(UINT dpi) {
    offset_ = MulDiv(offset_, static_cast<int>(dpi), static_cast<int>(dpi_));
    dpi_ = dpi;
    const RECT place = toPixels(area_, dpi_);
    SetWindowPos(table_, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    fit();
}

}  // namespace forms::win32::detail
