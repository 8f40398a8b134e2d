// SPDX-License-Identifier: MIT
// The course table's own rules on the Win32 forms layer, in real windows under Wine (or
// Windows): however many rows, a form keeps few windows; Tab far down the rows, past 16-bit
// positions, scrolls the next row in; after any way of scrolling the
// controls in view show the right rows at the right pixels, far past 16-bit positions too,
// and so do they after a change of DPI, with the thumb where those rows are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dpi_win32.h"
#include "form_probe.h"
#include "forms_win32.h"
#include "main_window.h"
#include "named_case.h"
#include "real_input.h"
#include "twips.h"

namespace {

using forms::twipsToPixels;

// Index of Form1's layout: the table's columns and the control after the count.
constexpr std::size_t kText2 = 5;
constexpr std::size_t kLabel2 = 6;
constexpr std::size_t kCount = 1;
constexpr std::size_t kConfirm = 2;
// Form1's rows: each one entry field's height plus a gap below the one above.
constexpr float kRowPitch = 330 + 100;

bool pumpUntil(const std::function<bool()>& done, DWORD milliseconds = 5000) {
    return input::Pump{}.until(done, milliseconds);
}
void settle() {
    input::Pump{}.settle();
}

using input::mouseInput;
using input::moveMouse;
using input::send;

void pressKey(WORD key) {
    input::pressKey(key);
    settle();
}

// Steps run from inside the scroll bar's own loop, which a test's pump never gets back from
// until the drag ends.
std::vector<std::function<void()>> laterSteps;
void CALLBACK runLaterStep(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (!laterSteps.empty()) {
        auto step = std::move(laterSteps.front());
        laterSteps.erase(laterSteps.begin());
        step();
        if (!laterSteps.empty()) {
            SetTimer(nullptr, 0, 150, &runLaterStep);
        }
    }
}

using probe::scrolledBy;
using probe::tableOf;

// Drags the thumb by the mouse to `fraction` of the track, as a hand would.
void dragThumb(HWND table, double fraction) {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(table, OBJID_VSCROLL, &bar));
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    const int thumb = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
    const int track = bar.xyThumbBottom - bar.xyThumbTop;
    const int from = bar.rcScrollBar.top + bar.dxyLineButton + track / 2;
    const int to = bar.rcScrollBar.bottom - bar.dxyLineButton - track / 2;
    const POINT end{x, from + static_cast<int>((to - from) * fraction)};
    laterSteps.clear();
    laterSteps.emplace_back([end] { moveMouse(end); });
    laterSteps.emplace_back([] { send({mouseInput(MOUSEEVENTF_LEFTUP)}); });
    SetTimer(nullptr, 0, 150, &runLaterStep);
    send({mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, {x, thumb}),
          mouseInput(MOUSEEVENTF_LEFTDOWN)});
    pumpUntil([] { return laterSteps.empty() && GetCapture() == nullptr; });
    settle();
}

UINT sessionDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

// Where row `row` of Form1's table stands in the form's client pixels, the table scrolled by
// `offset` pixels.
int rowTopInForm(std::size_t row, int offset, UINT dpi = sessionDpi()) {
    const double tableTop = Form1::form().table.top;
    const double top = Form1::layout()[kText2].rect.top + kRowPitch * static_cast<float>(row);
    return twipsToPixels(tableTop, dpi) + twipsToPixels(top, dpi) - twipsToPixels(tableTop, dpi) -
           offset;
}

// The part of the table the user sees, in the form's client pixels.
RECT viewOf(HWND form) {
    HWND table = tableOf(form);
    RECT view{};
    GetClientRect(table, &view);
    MapWindowPoints(table, form, reinterpret_cast<POINT*>(&view), 2);
    return view;
}

BOOL CALLBACK countOne(HWND, LPARAM counted) {
    ++*reinterpret_cast<int*>(counted);
    return TRUE;
}

int countWindows(HWND form) {
    int count = 0;
    EnumChildWindows(form, &countOne, reinterpret_cast<LPARAM>(&count));
    return count;
}

// ---- Form1 with a course count applied through its controls' own messages -------------------

class Win32Table : public testing::Test {
  protected:
    void open() {
        auto made = forms::win32::makeForm(Form1::form());
        form = forms::win32::windowOf(*made);
        program = std::make_unique<Form1>(std::move(made));
        program->show();
        ASSERT_TRUE(pumpUntil([this] { return GetFocus() != nullptr; }));
    }
    void applyCount(int rows) {
        open();
        confirm(rows);
    }
    void confirm(int rows) {
        SetWindowTextW(GetDlgItem(form, forms::win32::controlId(kCount)),
                       std::to_wstring(rows).c_str());
        SendMessageW(GetDlgItem(form, forms::win32::controlId(kConfirm)), BM_CLICK, 0, 0);
        settle();
        ASSERT_EQ(program->sheet().rows().size(), static_cast<std::size_t>(rows));
    }
    void TearDown() override {
        program.reset();
        settle();
    }
    HWND control(const std::string& name) const {
        HWND found = probe::find(form, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    std::string focused() const { return probe::nameOf(GetFocus()); }
    bool whollyInView(const std::string& name) const {
        HWND found = probe::find(form, name);
        if (found == nullptr || !IsWindowVisible(found)) {
            return false;
        }
        const RECT at = probe::placeInForm(form, found);
        const RECT view = viewOf(form);
        return at.top >= view.top && at.bottom <= view.bottom;
    }
    // The last field of `column` wholly in view.
    std::string lastInView(const char* column) const {
        std::optional<std::size_t> found;
        for (const probe::Found& c : probe::controls(form)) {
            if (c.name.rfind(std::string(column) + "_", 0) == 0 && whollyInView(c.name)) {
                const std::size_t row = std::stoul(c.name.substr(c.name.find('_') + 1));
                if (!found || row > *found) {
                    found = row;
                }
            }
        }
        EXPECT_TRUE(found) << "no " << column << " wholly in view";
        return forms::elementName(column, found.value_or(0));
    }

    HWND form = nullptr;
    std::unique_ptr<Form1> program;
};

// The windows of the form (Wine's GetGuiResources says 0), with the view at either end.
struct CountCase : ws::NamedCase {
    int rows;
};

class WindowCount : public Win32Table, public testing::WithParamInterface<CountCase> {};

TEST_P(WindowCount, StaysWithinTwoHundred) {
    applyCount(GetParam().rows);
    EXPECT_LE(countWindows(form), 200);
    SendMessageW(tableOf(form), WM_VSCROLL, SB_BOTTOM, 0);
    settle();
    EXPECT_LE(countWindows(form), 200);
    const std::string last = forms::elementName("Text2", program->sheet().rows().size() - 1);
    EXPECT_TRUE(whollyInView(last)) << last;
}

INSTANTIATE_TEST_SUITE_P(Win32, WindowCount,
                         testing::Values(CountCase{{"OneRow"}, 1}, CountCase{{"FortyRows"}, 40},
                                         CountCase{{"ManyRows"}, 2000},
                                         CountCase{{"MostRows"}, 32767}),
                         ws::RowName{});

// The rows a count first brings into view have their controls made while the window waits for
// the user, not during the click.
TEST_F(Win32Table, TheFirstRowsControlsAreMadeBeforeACountIsApplied) {
    open();
    pumpUntil([] { return false; }, 1000);
    const int waited = countWindows(form);
    confirm(32767);
    EXPECT_EQ(countWindows(form), waited);
}

// Far down a table of the most rows, past what 16-bit positions carry, Tab from the last field
// wholly in view scrolls the next row in.
TEST_F(Win32Table, TabFarDownScrollsTheNextRowIn) {
    applyCount(32767);
    HWND table = tableOf(form);
    for (int i = 0; i < 100; ++i) {
        SendMessageW(table, WM_VSCROLL, SB_PAGEDOWN, 0);
    }
    settle();
    const std::string from = lastInView("Text3");
    SetFocus(control(from));
    settle();
    ASSERT_EQ(focused(), from);
    const int before = scrolledBy(table);
    pressKey(VK_TAB);
    const std::string to =
        forms::elementName("Text2", std::stoul(from.substr(from.find('_') + 1)) + 1);
    EXPECT_EQ(focused(), to);
    EXPECT_TRUE(whollyInView(to)) << to;
    EXPECT_NE(scrolledBy(table), before) << "the next row was in view already";
}

// ---- A table of records with a text of its own in every row ---------------------------------

struct ScrollCase : ws::NamedCase {
    int rows;
    double thumbTo;  // dragged to this part of the track first (0: not)
    int notches;     // then the wheel turned down, over the table
    int pagesDown;   // then pages down on the scroll bar, with the focus in the topmost field
};

// Form1's controls before the table, and its table's entry and caption columns, with rows of
// records each with a text of its own.
class RecordTable : public testing::Test {
  protected:
    void build(int rows) {
        made = forms::win32::makeForm(Form1::form());
        form = forms::win32::windowOf(*made);
        const std::span<const forms::ControlSpec> layout = Form1::layout();
        for (std::size_t i = 0; i < kText2; ++i) {  // so that the ids name the controls
            switch (layout[i].kind) {
                case forms::Kind::Label:
                    made->addLabel(layout[i]);
                    break;
                case forms::Kind::TextBox:
                    made->addTextBox(layout[i], {});
                    break;
                case forms::Kind::Button:
                    made->addButton(layout[i], [] {});
                    break;
            }
        }
        entries = &made->addTextBoxArray(layout[kText2], {});
        forms::ControlArray<forms::Label>& captions = made->addLabelArray(layout[kLabel2]);
        made->beginRowChanges();
        for (int row = 0; row < rows; ++row) {
            const auto r = static_cast<std::size_t>(row);
            if (row > 0) {
                entries->load().setTop((*entries)[r - 1].twips().top + kRowPitch);
                captions.load().setTop(captions[r - 1].twips().top + kRowPitch);
            }
            (*entries)[r].setText("课" + std::to_string(row));
            (*entries)[r].setVisible(true);
            captions[r].setCaption("第" + std::to_string(row) + "行");
            captions[r].setVisible(true);
        }
        made->endRowChanges();
        made->show();
        settle();
    }
    void TearDown() override {
        made.reset();
        settle();
    }
    // Every control shown in view belongs where its row stands at the scroll bar's position
    // and shows that row's text (a record's own, or `typed` in the field `typedInto`); every
    // row in view has its controls.
    void expectRowsInView(int rows, UINT dpi = sessionDpi(), HWND typedInto = nullptr,
                          const std::string& typed = {}) const {
        const int offset = scrolledBy(tableOf(form));
        const RECT view = viewOf(form);
        std::vector<bool> seen(static_cast<std::size_t>(rows), false);
        for (const probe::Found& found : probe::controls(form)) {
            const RECT place = probe::placeInForm(form, found.window);
            if (!IsWindowVisible(found.window) || place.bottom <= view.top ||
                place.top >= view.bottom || place.right <= view.left || place.left >= view.right) {
                continue;
            }
            const std::size_t mark = found.name.find('_');
            ASSERT_NE(mark, std::string::npos) << found.name << " in the table's view";
            const std::size_t row = std::stoul(found.name.substr(mark + 1));
            const bool entry = found.name.rfind("Text2_", 0) == 0;
            const std::string text =
                entry ? "课" + std::to_string(row) : "第" + std::to_string(row) + "行";
            EXPECT_EQ(probe::text(found.window), found.window == typedInto ? typed : text)
                << found.name;
            if (entry) {
                EXPECT_EQ(place.top, rowTopInForm(row, offset, dpi)) << found.name;
                seen[row] = true;
            }
        }
        for (std::size_t row = 0; row < seen.size(); ++row) {
            const int top = rowTopInForm(row, offset, dpi);
            if (top >= view.top && top < view.bottom) {
                EXPECT_TRUE(seen[row]) << "row " << row << " in view has no control there";
            }
        }
    }
    std::unique_ptr<forms::Form> made;
    forms::ControlArray<forms::TextBox>* entries = nullptr;
    HWND form = nullptr;
};

class TableScroll : public RecordTable, public testing::WithParamInterface<ScrollCase> {
  protected:
    void SetUp() override { build(GetParam().rows); }
};

// Every control shown in view belongs where its row stands at the scroll position and shows
// that row's text; every row in view has its controls.
TEST_P(TableScroll, ShowsTheRowsInViewInTheirPlaces) {
    const ScrollCase& c = GetParam();
    HWND table = tableOf(form);
    if (c.thumbTo > 0) {
        dragThumb(table, c.thumbTo);
    }
    RECT over{};
    GetWindowRect(table, &over);
    const LPARAM at = MAKELPARAM((over.left + over.right) / 2, (over.top + over.bottom) / 2);
    for (int i = 0; i < c.notches; ++i) {
        PostMessageW(table, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), at);
    }
    settle();
    const int scrolled = scrolledBy(table);
    const RECT view = viewOf(form);
    if (c.pagesDown > 0) {
        std::optional<std::pair<int, HWND>> topmost;
        for (const probe::Found& found : probe::controls(form)) {
            const RECT place = probe::placeInForm(form, found.window);
            if (found.name.rfind("Text2_", 0) == 0 && IsWindowVisible(found.window) &&
                place.top >= view.top && (!topmost || place.top < topmost->first)) {
                topmost = std::pair{static_cast<int>(place.top), found.window};
            }
        }
        ASSERT_TRUE(topmost);
        SetFocus(topmost->second);
        settle();
        for (int i = 0; i < c.pagesDown; ++i) {
            SendMessageW(table, WM_VSCROLL, SB_PAGEDOWN, 0);
        }
        settle();
        EXPECT_EQ(GetFocus(), topmost->second);
    }
    const int offset = scrolledBy(table);
    const int page = view.bottom - view.top;
    if (c.thumbTo > 0) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE;
        GetScrollInfo(table, SB_VERT, &info);
        EXPECT_NEAR(scrolled, c.thumbTo * (info.nMax + 1 - page), 0.02 * info.nMax);
    }
    if (c.notches > 0) {
        EXPECT_GT(scrolled, 0);
    }
    EXPECT_EQ(offset, scrolled + c.pagesDown * page);
    expectRowsInView(c.rows);
}

INSTANTIATE_TEST_SUITE_P(Win32, TableScroll,
                         testing::Values(ScrollCase{{"Wheel"}, 2000, 0, 7, 0},
                                         ScrollCase{{"ThumbFarDown"}, 32767, 0.92, 0, 0},
                                         ScrollCase{{"ThumbThenWheel"}, 32767, 0.5, 9, 0},
                                         ScrollCase{{"BarPageDownFromRowZero"}, 40, 0, 0, 1},
                                         ScrollCase{{"ThumbThenBarPagesDown"}, 32767, 0.92, 0, 3}),
                         ws::RowName{});

// The scroll bar as the screen shows it: a column of pixels down its middle.
std::vector<COLORREF> barOnScreen(HWND table) {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    GetScrollBarInfo(table, OBJID_VSCROLL, &bar);
    const RECT& at = bar.rcScrollBar;
    HDC screen = GetDC(nullptr);
    std::vector<COLORREF> pixels;
    for (int y = at.top; y < at.bottom; ++y) {
        pixels.push_back(GetPixel(screen, (at.left + at.right) / 2, y));
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The bar is drawn after the rows the wheel brings in, but it is drawn, with its thumb where
// the rows are.
TEST_F(Win32Table, TheScrollBarFollowsTheWheel) {
    applyCount(40);
    HWND table = tableOf(form);
    const std::vector<COLORREF> before = barOnScreen(table);
    RECT over{};
    GetWindowRect(table, &over);
    const LPARAM at = MAKELPARAM((over.left + over.right) / 2, (over.top + over.bottom) / 2);
    for (int notch = 0; notch < 3; ++notch) {
        PostMessageW(table, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), at);
    }
    settle();
    ASSERT_GT(scrolledBy(table), 0);
    const std::vector<COLORREF> shown = barOnScreen(table);
    EXPECT_NE(shown, before);
    RedrawWindow(table, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(shown, barOnScreen(table));
}

// Wine finds no window on a text box's sunken edge, and a wheel turned there was lost.
// A focused field hidden, here outside any handler, passes the focus on as Tab would: it is
// not left on the table's canvas, where the keys would reach no control.
TEST_F(RecordTable, AHiddenFocusedFieldPassesTheFocusOn) {
    build(3);
    (*entries)[1].setFocus();
    ASSERT_TRUE(pumpUntil([&] { return probe::nameOf(GetFocus()) == "Text2_1"; }));
    (*entries)[1].setVisible(false);
    settle();
    EXPECT_EQ(probe::nameOf(GetFocus()), "Text2_2");
    pressKey(VK_TAB);  // past the last field, round to the first control that takes it
    EXPECT_EQ(probe::nameOf(GetFocus()), "Text1");
}

TEST_F(RecordTable, TheWheelOverAFieldsEdgeScrolls) {
    build(40);
    HWND table = tableOf(form);
    const int before = scrolledBy(table);
    RECT field{};
    GetWindowRect(probe::find(form, "Text2_3"), &field);
    moveMouse({field.left, (field.top + field.bottom) / 2});
    settle();
    send({mouseInput(MOUSEEVENTF_WHEEL, {}, static_cast<DWORD>(-WHEEL_DELTA))});
    EXPECT_TRUE(pumpUntil([&] { return scrolledBy(table) != before; }));
}

// WM_DPICHANGED as Windows sends it when the window is dragged to a monitor of another scale:
// the new DPI, and the window's rectangle scaled to it.
void changeDpi(HWND form, UINT from, UINT to) {
    RECT suggested{};
    GetWindowRect(form, &suggested);
    suggested.right = suggested.left + MulDiv(suggested.right - suggested.left,
                                              static_cast<int>(to), static_cast<int>(from));
    suggested.bottom = suggested.top + MulDiv(suggested.bottom - suggested.top,
                                              static_cast<int>(to), static_cast<int>(from));
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    settle();
}

// What a control shows on the screen: the part of its client area that its parents let show
// (a row at the table's foot is partly below it), pixel by pixel.
struct Shown {
    RECT part{};  // in the control's client pixels
    std::vector<std::uint32_t> pixels;
    bool operator==(const Shown& other) const {
        return EqualRect(&part, &other.part) && pixels == other.pixels;
    }
};

Shown shownBy(HWND control) {
    RECT part{};
    GetClientRect(control, &part);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&part), 2);
    for (HWND parent = GetParent(control); parent != nullptr; parent = GetParent(parent)) {
        RECT client{};
        GetClientRect(parent, &client);
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
        IntersectRect(&part, &part, &client);
    }
    MapWindowPoints(nullptr, control, reinterpret_cast<POINT*>(&part), 2);
    Shown shown{part, {}};
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    if (width <= 0 || height <= 0) {
        return shown;
    }
    shown.pixels.resize(static_cast<std::size_t>(width) * height);
    HDC dc = GetDC(control);
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, part.left, part.top, SRCCOPY);
    GdiFlush();
    std::memcpy(shown.pixels.data(), bits, shown.pixels.size() * sizeof(std::uint32_t));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(control, dc);
    return shown;
}

// Every control shown in the form, by name.
std::map<std::string, Shown> shownControls(HWND form) {
    std::map<std::string, Shown> shown;
    for (const probe::Found& found : probe::controls(form)) {
        if (IsWindowVisible(found.window)) {
            shown[found.name] = shownBy(found.window);
        }
    }
    return shown;
}

UINT standInDpi = 0;
UINT WINAPI dpiOfStandIn(HWND) {
    return standInDpi;
}

// Form1 with 40 rows, its table scrolled down by `lines` lines and the focus on 退出,
// which shows no caret, so that two windows at one DPI show the same pixels.
class DpiRedraw : public Win32Table {
  protected:
    void prepare(int lines) {
        applyCount(40);
        HWND table = tableOf(form);
        for (int line = 0; line < lines; ++line) {
            SendMessageW(table, WM_VSCROLL, SB_LINEDOWN, 0);
        }
        SetFocus(control("Command6"));
        settle();
    }
    // What a window started at `dpi` shows, prepared alike.
    std::map<std::string, Shown> startedAt(UINT dpi, int lines) {
        program.reset();
        settle();
        forms::win32::detail::DpiFunctions& functions = forms::win32::detail::dpiFunctions();
        const forms::win32::detail::DpiFunctions saved = functions;
        standInDpi = dpi;
        functions.getDpiForWindow = &dpiOfStandIn;
        prepare(lines);
        std::map<std::string, Shown> shown = shownControls(form);
        program.reset();
        settle();
        functions = saved;
        return shown;
    }
};

// To another DPI while scrolled, and back: each control is drawn again at the DPI it changed
// to, and shows what it shows in a window started at that DPI, scrolled alike; no fragment of
// what it showed before is left.
TEST_F(DpiRedraw, EveryControlShowsWhatAWindowStartedAtThatDpiShows) {
    constexpr int kLines = 9;
    const UINT first = sessionDpi();
    const UINT second = first == 96 ? 144 : 96;
    prepare(kLines);
    changeDpi(form, first, second);
    const std::map<std::string, Shown> changed = shownControls(form);
    changeDpi(form, second, first);
    const std::map<std::string, Shown> back = shownControls(form);

    for (const auto& [shown, dpi] : {std::pair{&changed, second}, std::pair{&back, first}}) {
        const std::map<std::string, Shown> started = startedAt(dpi, kLines);
        ASSERT_FALSE(started.empty());
        for (const auto& [name, pixels] : started) {
            const auto found = shown->find(name);
            ASSERT_NE(found, shown->end()) << name << " at " << dpi << " DPI";
            EXPECT_TRUE(found->second == pixels) << name << " differs at " << dpi << " DPI";
        }
        EXPECT_EQ(shown->size(), started.size());
    }
}

int thumbTop(HWND table) {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    GetScrollBarInfo(table, OBJID_VSCROLL, &bar);
    return bar.xyThumbTop;
}

// To a monitor of another scale and back, scrolled far down with a field focused that the
// user typed into: the thumb stands for the rows shown, a line down is a line, and the field
// keeps the focus, its text and its place among the rows.
TEST_F(RecordTable, AChangeOfDpiKeepsTheRowsTheThumbAndTheFocusedField) {
    constexpr int kRows = 2000;
    build(kRows);
    HWND table = tableOf(form);
    for (int i = 0; i < 40; ++i) {
        SendMessageW(table, WM_VSCROLL, SB_PAGEDOWN, 0);
    }
    settle();
    // The field in the middle of the view.
    std::vector<std::pair<std::size_t, HWND>> inView;
    const RECT view = viewOf(form);
    for (const probe::Found& found : probe::controls(form)) {
        const RECT place = probe::placeInForm(form, found.window);
        if (found.name.rfind("Text2_", 0) == 0 && IsWindowVisible(found.window) &&
            place.top >= view.top && place.bottom <= view.bottom) {
            inView.emplace_back(std::stoul(found.name.substr(6)), found.window);
        }
    }
    ASSERT_FALSE(inView.empty());
    std::sort(inView.begin(), inView.end());
    HWND field = inView[inView.size() / 2].second;
    const std::string name = probe::nameOf(field);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    input::typeText("九十");
    settle();
    ASSERT_EQ(probe::text(field), "九十");
    const int offset = scrolledBy(table);
    const int thumb = thumbTop(table);
    const int fieldTop = probe::placeInForm(form, field).top;
    const UINT first = sessionDpi();
    const UINT second = first == 96 ? 144 : 96;

    changeDpi(form, first, second);
    EXPECT_NEAR(scrolledBy(table),
                MulDiv(offset, static_cast<int>(second), static_cast<int>(first)), 1);
    expectRowsInView(kRows, second, field, "九十");
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(probe::nameOf(field), name);
    EXPECT_NEAR(probe::placeInForm(form, field).top,
                MulDiv(fieldTop, static_cast<int>(second), static_cast<int>(first)), 2);
    const int before = scrolledBy(table);
    SendMessageW(table, WM_VSCROLL, SB_LINEDOWN, 0);
    settle();
    EXPECT_EQ(scrolledBy(table), before + MulDiv(20, static_cast<int>(second), 96));
    expectRowsInView(kRows, second, field, "九十");
    SendMessageW(table, WM_VSCROLL, SB_LINEUP, 0);
    settle();

    changeDpi(form, second, first);
    EXPECT_NEAR(scrolledBy(table), offset, 1);
    EXPECT_NEAR(thumbTop(table), thumb, 1);
    expectRowsInView(kRows, first, field, "九十");
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(probe::text(field), "九十");
    EXPECT_NEAR(probe::placeInForm(form, field).top, fieldTop, 1);
}

}  // namespace
