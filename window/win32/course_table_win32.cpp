/*
 * Keeps a scrolling child window in step with the controls it holds. place() records each
 * control's unscrolled rectangle in entries_, and offset_ says how many pixels of rows lie above
 * the view. The scroll bar, the wheel, ensureVisible() and a change of size or range all end in
 * scrollTo(), which clamps the offset and has showView() move the controls when it changed. Bulk
 * changes go between beginChanges() and endChanges(), which moves the controls once at the end.
 */
#include "course_table_win32.h"

#include <algorithm>
#include <cstddef>

namespace forms::win32::detail {
namespace {

constexpr wchar_t kTableClass[] = L"WeightedScoreCourseTable";
// How far above and below the view a control is looked for: more than a row's height.
constexpr int kSearchMargin = 256;

// Twenty pixels at 96 DPI a line, as a Qt scroll area steps.
int lineStep(UINT dpi) {
    // At 144 DPI this gives 30 pixels.
    return MulDiv(20, static_cast<int>(dpi), 96);
}

}  // namespace

CourseTable::CourseTable(HWND form, const TwipsRect& area, UINT dpi) : area_(area), dpi_(dpi) {
    // A static's initialiser runs once, so the class is registered once however many tables are
    // made.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpfnWndProc = &CourseTable::tableProc;
        wc.lpszClassName = kTableClass;
        RegisterClassExW(&wc);
        return true;
    }();
    (void)registered;

    const RECT pixels = toPixels(area_, dpi_);
    // WS_EX_CONTROLPARENT: Tab and Shift+Tab go through the rows as through the form's own
    // controls, in the order they were made.
    table_ = CreateWindowExW(WS_EX_CONTROLPARENT, kTableClass, L"",
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL, pixels.left,
                             pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top,
                             form, nullptr, GetModuleHandleW(nullptr), this);
    // Needs table_ set, since the page height and the scroll bar are reached through that handle.
    fit();
}

CourseTable::~CourseTable() {
    // The form may already have destroyed its child. If the window still lives, clearing the
    // pointer keeps later messages from reaching this object.
    if (IsWindow(table_)) {
        SetWindowLongPtrW(table_, GWLP_USERDATA, 0);
    }
}

LRESULT CALLBACK CourseTable::tableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null before WM_NCCREATE has stored the pointer and after the destructor has cleared it;
    // messages then skip the switch.
    auto* self = reinterpret_cast<CourseTable*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        switch (message) {
            case WM_VSCROLL:
                self->scrolled(wParam);
                return 0;
            case WM_MOUSEWHEEL: {
                // Screen coordinates are negative on a monitor left of or above the primary one;
                // the casts keep the sign, so 0xFFF6 reads as -10.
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

void CourseTable::place(HWND control, const TwipsRect& place) {
    const RECT rect = toPixels(place, dpi_, area_.left, area_.top);
    // A new control takes the next index; a known one keeps its index and only its rectangle is
    // replaced.
    auto [found, added] = indexOf_.try_emplace(control, entries_.size());
    if (added) {
        entries_.push_back({control, rect, false});
    } else {
        entries_[found->second].rect = rect;
    }
    if (!changing_) {
        Entry& entry = entries_[found->second];
        // Where it stands now, in view or waiting below it.
        const bool inView = rect.bottom > offset_ && rect.top < offset_ + page();
        // A control that merely touches an edge of the view counts as outside it.
        const int top = inView ? rect.top - offset_ : page();
        SetWindowPos(control, nullptr, rect.left, top, rect.right - rect.left,
                     rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        // Tested so that a control already listed isn't added again. One that leaves the view here
        // stays listed until showView() rebuilds the list.
        if (inView && !entry.inView) {
            inView_.push_back(found->second);
        }
        entry.inView = inView;
    } else if (added) {
        // The size is set here because showView() moves controls without resizing them.
        SetWindowPos(control, nullptr, rect.left, page(), rect.right - rect.left,
                     rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CourseTable::forget(HWND control) {
    const auto found = indexOf_.find(control);
    if (found == indexOf_.end()) {
        return;
    }
    const std::size_t index = found->second;
    indexOf_.erase(found);
    // Must come before the shift below, which leaves an equal index alone; it would then stand for
    // the control that follows.
    inView_.erase(std::remove(inView_.begin(), inView_.end(), index), inView_.end());
    if (index + 1 == entries_.size()) {
        entries_.pop_back();  // the last row's, as rows go
        return;
    }
    // Later entries move down by one, so both index holders follow: with index 2 of five removed,
    // 3 and 4 become 2 and 3.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    std::transform(inView_.begin(), inView_.end(), inView_.begin(),
                   [index](std::size_t i) { return i > index ? i - 1 : i; });
    for (auto& entry : indexOf_) {
        entry.second -= entry.second > index ? 1 : 0;
    }
}

// A flag, not a count: batches don't nest, and the first endChanges() ends them.
void CourseTable::beginChanges() {
    changing_ = true;
    SendMessageW(table_, WM_SETREDRAW, FALSE, 0);
}

void CourseTable::endChanges(float rowsBottom) {
    rowsBottom_ = rowsBottom;
    // Cleared before showView(), which does nothing while it is set.
    changing_ = false;
    SendMessageW(table_, WM_SETREDRAW, TRUE, 0);
    fit();
    // Called outright because fit() reaches it only if clamping changed the offset, while the rows
    // may have changed under the same offset.
    showView();
    RedrawWindow(table_, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

int CourseTable::page() const {
    RECT client{};
    GetClientRect(table_, &client);
    return client.bottom - client.top;
}

// The scroll bar shows only while the rows reach below the table.
void CourseTable::fit() {
    const int rowsHeight = toPixels(rowsBottom_, dpi_) - toPixels(area_.top, dpi_);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    // The range includes its maximum, so rows 500 pixels high give 0 to 499, and a page of 500 or
    // more hides the bar.
    info.nMax = std::max(rowsHeight, 0) - 1;
    info.nPage = static_cast<UINT>(std::max(page(), 0));
    SetScrollInfo(table_, SB_VERT, &info, TRUE);
    // Clamps the old offset again, for when the rows have shrunk or the page has grown.
    scrollTo(offset_);
}

// The controls that leave the view wait below it; those in it stand where their rows are.
void CourseTable::showView() {
    if (changing_) {
        return;
    }
    const int bottom = offset_ + page();
    std::vector<std::size_t> now;
    // The binary search needs ordered tops, and these are only nearly so; the margin absorbs the
    // small inversions and catches controls that start above the view. With offset 1000 and page
    // 400 it looks at tops from 744 up to 1656, and the exact test below decides.
    auto first = std::partition_point(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.rect.top < offset_ - kSearchMargin;
    });
    for (auto at = first; at != entries_.end() && at->rect.top < bottom + kSearchMargin; ++at) {
        if (at->rect.bottom > offset_ && at->rect.top < bottom) {
            now.push_back(static_cast<std::size_t>(at - entries_.begin()));
        }
    }
    // The count is an upper bound. The moves are applied together at the end, and each call may
    // return a different handle, hence the reassignment.
    HDWP moves = BeginDeferWindowPos(static_cast<int>(now.size() + inView_.size()));
    for (std::size_t index : inView_) {
        if (std::find(now.begin(), now.end(), index) == now.end()) {
            Entry& entry = entries_[index];
            entry.inView = false;
            moves = DeferWindowPos(moves, entry.control, nullptr, entry.rect.left, page(), 0, 0,
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        }
    }
    for (std::size_t index : now) {
        Entry& entry = entries_[index];
        entry.inView = true;
        moves =
            DeferWindowPos(moves, entry.control, nullptr, entry.rect.left, entry.rect.top - offset_,
                           0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    }
    EndDeferWindowPos(moves);
    // Replaced last, because the first loop needs the old list to find what left the view.
    inView_ = std::move(now);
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
            // Beyond the last valid offset; scrollTo() clamps it.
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
    // A maximum of 999 with a page of 400 gives 600. The cast keeps the sum signed, so a page
    // taller than the rows gives a negative number, raised to 0, instead of wrapping.
    const int last = std::max(0, info.nMax + 1 - static_cast<int>(info.nPage));
    offset = std::clamp(offset, 0, last);
    info.fMask = SIF_POS;
    info.nPos = offset;
    SetScrollInfo(table_, SB_VERT, &info, TRUE);
    if (offset != offset_) {
        offset_ = offset;
        showView();
    }
}

void CourseTable::ensureVisible(HWND control) {
    const auto found = indexOf_.find(control);
    if (found == indexOf_.end()) {
        return;
    }
    // The recorded rectangle, not the window's own place, since a control out of view is parked.
    // With offset 100 and page 400, one from 480 to 520 scrolls to 120.
    const RECT rect = entries_[found->second].rect;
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
    // Stays in force if the system setting can't be read.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    wheelRest_ += delta;
    // Three turns of 50 make 150: one notch of 120, with 30 kept. Division truncates toward zero,
    // so turning the other way works alike.
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ %= WHEEL_DELTA;
    if (notches != 0) {
        const int step =
            lines == WHEEL_PAGESCROLL ? page() : static_cast<int>(lines) * lineStep(dpi_);
        // A positive delta means the wheel turned away from the user, which scrolls up.
        scrollTo(offset_ - notches * step);
    }
    return true;
}

void CourseTable::setDpi(UINT dpi) {
    // Scaled while dpi_ still holds the old value: 200 at 96 DPI becomes 300 at 144. The entries
    // keep their old pixels until each control is placed again.
    offset_ = MulDiv(offset_, static_cast<int>(dpi), static_cast<int>(dpi_));
    dpi_ = dpi;
    const RECT pixels = toPixels(area_, dpi_);
    SetWindowPos(table_, nullptr, pixels.left, pixels.top, pixels.right - pixels.left,
                 pixels.bottom - pixels.top, SWP_NOZORDER | SWP_NOACTIVATE);
    fit();
}

}  // namespace forms::win32::detail
