// SPDX-License-Identifier: MIT
#include "row_table_win32.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "dpi_win32.h"
#include "messages_win32.h"
#include "twips.h"

namespace forms::win32::detail {
namespace {

constexpr wchar_t kTableClass[] = L"WeightedScoreRowTable";
constexpr wchar_t kCanvasClass[] = L"WeightedScoreRowCanvas";
// The canvas's band, in pages of the view: each time the view leaves it every control in view
// is placed again, so the taller the rarer; its pixels stay far inside 16 bits at any DPI.
constexpr int kBandPages = 8;
constexpr UINT_PTR kBarTimer = 1;
constexpr UINT_PTR kOrderTimer = 2;

// The canvas passes on what its controls tell their parent.
LRESULT CALLBACK canvasProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (isPress(message)) {
        reportPress(window);
    }
    if (isForwarded(message)) {
        return forwardToForm(window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Twenty pixels at 96 DPI a line, as a Qt scroll area steps.
int lineStep(UINT dpi) {
    return MulDiv(20, static_cast<int>(dpi), 96);
}

}  // namespace

TableCell::TableCell(TableWindow& table) : table_(table) {
    table_.cells_.push_back(this);
}

TableCell::~TableCell() {
    auto& cells = table_.cells_;
    cells.erase(std::find(cells.begin(), cells.end(), this));
    table_.pendingMoves_.clear();  // only the form's end destroys a control
}

TableWindow::TableWindow(HWND form, const TwipsRect& area, UINT dpi, CellMaker makeCell)
    : area_(area), dpi_(dpi), makeCell_(std::move(makeCell)) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpfnWndProc = &TableWindow::windowProc;
        wc.lpszClassName = kTableClass;
        const bool table = RegisterClassExW(&wc) != 0;
        wc.lpfnWndProc = &canvasProc;
        wc.lpszClassName = kCanvasClass;
        return table && RegisterClassExW(&wc) != 0;
    }();
    (void)registered;

    // No WS_EX_CONTROLPARENT: GetNextDlgTabItem, which the form asks for its first control,
    // would look among the cells in the order they were made in, not the rows they show; Tab
    // goes through the row table.
    const RECT place = toPixels(area_, dpi_);
    window_ =
        CreateWindowExW(0, kTableClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL,
                        place.left, place.top, place.right - place.left, place.bottom - place.top,
                        form, nullptr, GetModuleHandleW(nullptr), this);
    canvas_ = CreateWindowExW(0, kCanvasClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                              0, 0, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    fit();
}

TableWindow::~TableWindow() {
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
}

LRESULT CALLBACK TableWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TableWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (isPress(message) || isFramePress(message)) {
        reportPress(window);  // on the scroll bar too
    }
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
            case WM_TIMER:
                if (wParam == kOrderTimer) {
                    self->restack();
                    return 0;
                }
                if (wParam == kBarTimer) {
                    KillTimer(window, kBarTimer);
                    self->barPending_ = false;
                    self->drawBar();
                    return 0;
                }
                break;
            case WM_SIZE:
                self->fit();
                if (self->table() != nullptr) {
                    self->table()->scrolled();
                }
                break;
            case WM_NCDESTROY:
                // From now on the system may give the handles to other windows.
                self->window_ = nullptr;
                self->canvas_ = nullptr;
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

int TableWindow::belowTop(double twips) const {
    return twipsToPixels(area_.top + twips, dpi_) - twipsToPixels(area_.top, dpi_);
}

RECT TableWindow::toCanvas(const TwipsRect& place) const {
    RECT at = toPixels(place, dpi_, area_.left, area_.top);
    OffsetRect(&at, 0, -bandTop_);
    const int outside = 2 * (at.bottom - at.top) + 16;
    if (at.top < -outside) {
        OffsetRect(&at, 0, -outside - at.top);
    } else if (const int below = bandHeight() + outside; at.top > below) {
        OffsetRect(&at, 0, below - at.top);
    }
    return at;
}

std::unique_ptr<NativeControl> TableWindow::makeCell(const ControlSpec& column, std::size_t order,
                                                     const NativeEvents& events) {
    return makeCell_(column, order, events);
}

void TableWindow::setContentHeight(float twips) {
    content_ = twips;
    fit();
}

float TableWindow::scrollTop() const {
    return static_cast<float>(offset_ * kTwipsPerInch / dpi_);
}

float TableWindow::viewHeight() const {
    return static_cast<float>(pageHeight() * kTwipsPerInch / dpi_);
}

void TableWindow::scrollTo(float twips) {
    scrollToPixel(belowTop(twips));
}

void TableWindow::setRowCount(std::size_t rows) {
    // What a reader of the windows from outside finds for the table as a whole.
    SetWindowTextW(window_, (L"共" + std::to_wstring(rows) + L"门课程").c_str());
}

// The window order among the canvas's children, from the top: what a screen reader lists
// them in. Made within a wheel notch, the moves made it some 15 % slower under Wine: they wait
// for a timer tick after the rows a notch or a Tab brings in, and go in one batch for however
// many came within the tick.
void TableWindow::moveCells(std::span<const CellMove> moves) {
    if (moves.empty()) {
        return;
    }
    if (pendingMoves_.empty()) {
        SetTimer(window_, kOrderTimer, USER_TIMER_MINIMUM, nullptr);
    }
    std::transform(moves.begin(), moves.end(), std::back_inserter(pendingMoves_),
                   [](const CellMove& move) {
                       return std::pair(static_cast<TableCell*>(move.cell),
                                        static_cast<TableCell*>(move.after));
                   });
}

void TableWindow::restack() {
    KillTimer(window_, kOrderTimer);
    HDWP batch = BeginDeferWindowPos(static_cast<int>(pendingMoves_.size()));
    for (const auto& [cell, after] : std::exchange(pendingMoves_, {})) {
        if (batch != nullptr) {
            batch = DeferWindowPos(batch, cell->hwnd(), after == nullptr ? HWND_TOP : after->hwnd(),
                                   0, 0, 0, 0,
                                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
                                       SWP_NOREDRAW | SWP_NOSENDCHANGING);
        }
    }
    if (batch != nullptr) {
        EndDeferWindowPos(batch);
    }
}

void TableWindow::beginChanges() {
    if (frozen_++ == 0) {
        SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    }
}

void TableWindow::endChanges() {
    if (--frozen_ == 0) {
        settleCells();
        SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(window_, nullptr, nullptr,
                     RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

int TableWindow::bandHeight() const {
    return kBandPages * std::max(pageHeight(), lineStep(dpi_));
}

int TableWindow::pageHeight() const {
    RECT client{};
    GetClientRect(window_, &client);
    return std::max(0, static_cast<int>(client.bottom - client.top));
}

// The scroll bar shows only while the rows reach below the table. Its range is in pixels,
// well past 16 bits at the most rows: positions are read with SIF_TRACKPOS, never from the
// message. Its thumb stands at the offset, which a change of DPI rescales without scrolling.
void TableWindow::fit() {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(belowTop(content_), 0) - 1;
    info.nPage = static_cast<UINT>(pageHeight());
    info.nPos = offset_;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    RECT client{};
    GetClientRect(window_, &client);
    RECT canvasArea{};
    GetClientRect(canvas_, &canvasArea);
    if (canvasArea.right != client.right || canvasArea.bottom != bandHeight()) {
        placeBand(offset_);
    }
    scrollToPixel(offset_);
}

// The band again around the view, the view a third of the way down it (a wheel turns either
// way), and every control placed anew on the canvas while it paints nothing. The canvas stays
// where the screen shows it, at the scroll position `shown`: where that part of the rows lies
// in the new band too, the screen is still right and nothing is drawn anew.
void TableWindow::placeBand(int shown) {
    RECT client{};
    GetClientRect(window_, &client);
    RECT canvasArea{};
    GetClientRect(canvas_, &canvasArea);
    const int height = bandHeight();
    bandTop_ = std::max(0, offset_ - (height - pageHeight()) / 3);
    const bool kept = canvasArea.right == client.right && canvasArea.bottom == height &&
                      shown >= bandTop_ && shown + pageHeight() <= bandTop_ + height;
    SendMessageW(canvas_, WM_SETREDRAW, FALSE, 0);
    SetWindowPos(canvas_, nullptr, 0, bandTop_ - shown, client.right, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    settleCells();
    SendMessageW(canvas_, WM_SETREDRAW, TRUE, 0);
    if (!kept && frozen_ == 0) {
        RedrawWindow(canvas_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

void TableWindow::drawBar() {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    GetScrollBarInfo(window_, OBJID_VSCROLL, &bar);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&bar.rcScrollBar), 2);
    RedrawWindow(window_, &bar.rcScrollBar, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

void TableWindow::settleCells() {
    for (TableCell* cell : cells_) {
        cell->reposition();
    }
}

void TableWindow::scrolled(WPARAM request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, SB_VERT, &info);
    switch (LOWORD(request)) {
        case SB_LINEUP:
            scrollToPixel(offset_ - lineStep(dpi_));
            break;
        case SB_LINEDOWN:
            scrollToPixel(offset_ + lineStep(dpi_));
            break;
        case SB_PAGEUP:
            page(false);
            break;
        case SB_PAGEDOWN:
            page(true);
            break;
        case SB_TOP:
            scrollToPixel(0);
            break;
        case SB_BOTTOM:
            scrollToPixel(info.nMax);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            scrollToPixel(info.nTrackPos);
            break;
        default:
            break;
    }
}

void TableWindow::scrollToPixel(int offset) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(window_, SB_VERT, &info);
    const int last = std::max(0, info.nMax + 1 - static_cast<int>(info.nPage));
    offset = std::clamp(offset, 0, last);
    if (offset == offset_) {
        return;
    }
    // Under Wine the scroll bar takes about as long to draw as the rows a notch brings in.
    // With many rows a notch seldom moves its thumb by a pixel, so the bar is drawn only when
    // the thumb moved; and then a timer tick later, after the rows, once however many notches
    // come within the tick.
    SCROLLBARINFO before{};
    before.cbSize = sizeof before;
    GetScrollBarInfo(window_, OBJID_VSCROLL, &before);
    info.fMask = SIF_POS;
    info.nPos = offset;
    SetScrollInfo(window_, SB_VERT, &info, FALSE);
    SCROLLBARINFO after = before;
    GetScrollBarInfo(window_, OBJID_VSCROLL, &after);
    if ((after.xyThumbTop != before.xyThumbTop || after.xyThumbBottom != before.xyThumbBottom) &&
        !std::exchange(barPending_, true)) {
        SetTimer(window_, kBarTimer, USER_TIMER_MINIMUM, nullptr);
    }
    const int shown = std::exchange(offset_, offset);
    if (offset_ < bandTop_ || offset_ + pageHeight() > bandTop_ + bandHeight()) {
        placeBand(shown);
    }
    // The rows that come into view get their controls while those are still out of sight,
    // which costs the least; then one window moves, the system keeps what it has drawn and
    // only the strip that comes into view is drawn anew.
    if (table() != nullptr) {
        ++binding_;
        table()->scrolled();
        --binding_;
        settleCells();
    }
    SetWindowPos(canvas_, nullptr, 0, bandTop_ - offset_, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TableWindow::wheel(POINT screen, int delta) {
    RECT over{};
    GetWindowRect(window_, &over);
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
            lines == WHEEL_PAGESCROLL ? pageHeight() : static_cast<int>(lines) * lineStep(dpi_);
        scrollToPixel(offset_ - notches * step);
    }
    return true;
}

void TableWindow::page(bool down) {
    scrollToPixel(offset_ + (down ? pageHeight() : -pageHeight()));
}

void TableWindow::setDpi(UINT dpi) {
    offset_ = MulDiv(offset_, static_cast<int>(dpi), static_cast<int>(dpi_));
    dpi_ = dpi;
    const RECT place = toPixels(area_, dpi_);
    SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    fit();
}

}  // namespace forms::win32::detail
