// SPDX-License-Identifier: MIT
// Form1 on the Win32 forms layer, in a real window under Wine (or Windows): the behaviour table
// (tests/form1_behaviour.txt), places and fonts in pixels at the DPI the session has, the focus
// across another window, the result's menu, scrolling by the wheel and the thumb, and teardown.
// Input comes through SendInput, as from the user's keyboard and mouse.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "behaviour_table.h"
#include "form_probe.h"
#include "forms_win32.h"
#include "handler_log.h"
#include "main_window.h"
#include "named_case.h"
#include "real_input.h"
#include "utf16_win32.h"

namespace {

using probe::find;
using probe::text;

using input::Pump;

using input::keyInput;
using input::mouseInput;
using input::moveMouse;
using input::pressKey;
using input::send;
using input::typeText;

POINT centreOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Runs `step` from inside whatever loop the thread is in after `milliseconds`: the menu's or
// the scroll bar's, which a test's own pump never gets back from until they end.
std::function<void()> laterStep;
void CALLBACK runLaterStep(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (auto step = std::exchange(laterStep, nullptr)) {
        step();
    }
}
void later(DWORD milliseconds, std::function<void()> step) {
    laterStep = std::move(step);
    SetTimer(nullptr, 0, milliseconds, &runLaterStep);
}

class Win32Form1 : public testing::Test {
  protected:
    void SetUp() override {
        auto made = forms::win32::makeForm(Form1::form());
        form = forms::win32::windowOf(*made);
        if (handlerLog != nullptr) {
            made = behaviour::logHandlers(std::move(made), *handlerLog);
        }
        program = std::make_unique<Form1>(std::move(made));
        program->show();
        ASSERT_TRUE(pump.until([this] { return GetFocus() == control("Text1"); }))
            << "the window opened without the focus in Text1";
    }
    void TearDown() override {
        program.reset();
        pump.settle();
    }

    HWND control(const std::string& name) const {
        HWND found = find(form, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    std::string focused() const { return probe::nameOf(GetFocus()); }
    // The session's DPI, which a window of a DPI-aware program is shown at.
    static UINT dpi() {
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return static_cast<UINT>(dpi);
    }

    // The user's actions, each waited out.
    void click(const std::string& name) {
        const POINT at = centreOf(control(name));
        send({mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at),
              mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)});
        pump.settle();
    }
    void typeInto(const std::string& name, const std::string& typed) {
        click(name);
        ASSERT_EQ(focused(), name);
        SendMessageW(control(name), EM_SETSEL, 0, -1);
        if (typed.empty()) {
            key(VK_BACK);
        }
        typeText(typed);
        ASSERT_TRUE(pump.until([&] { return text(control(name)) == typed; }))
            << name << " reads \"" << text(control(name)) << "\", typed \"" << typed << "\"";
    }
    void key(WORD vk, bool shift = false, DWORD flags = 0) {
        pressKey(vk, shift, flags);
        pump.settle();
    }
    void applyCount(int count) {
        typeInto("Text1", std::to_string(count));
        click("command1");
        ASSERT_EQ(program->sheet().rows().size(), static_cast<std::size_t>(count));
    }
    void enterCourses(const std::vector<std::pair<std::string, std::string>>& courses) {
        applyCount(static_cast<int>(courses.size()));
        for (std::size_t i = 0; i < courses.size(); ++i) {
            typeInto(forms::elementName("Text2", i), courses[i].first);
            typeInto(forms::elementName("Text3", i), courses[i].second);
        }
        click("Command3");
    }
    // Two courses' result computed by the formula button, which keeps the focus; its figure.
    std::string computeTwoCourses() {
        enterCourses({{"甲", "3"}, {"乙", "2"}});
        typeInto("Text2_0", "85");
        typeInto("Text2_1", "70");
        click("Command4");
        return text(control("Label6"));
    }
    // Where a control stands in the window's client area.
    RECT placeOf(const std::string& name) const { return probe::placeInForm(form, control(name)); }
    // A label's whole caption selected with the mouse, step by step as a hand moves: the
    // pointer is where the last step left it.
    void selectCaption(const std::string& name) {
        RECT result{};
        GetWindowRect(control(name), &result);
        const int middle = (result.top + result.bottom) / 2;
        send({mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, {result.left + 1, middle}),
              mouseInput(MOUSEEVENTF_LEFTDOWN)});
        pump.settle();
        moveMouse({result.right - 1, middle});
        pump.settle();
        send({mouseInput(MOUSEEVENTF_LEFTUP)});
        pump.settle();
    }
    void emptyClipboard() const {
        ASSERT_TRUE(OpenClipboard(form));
        EmptyClipboard();
        CloseClipboard();
    }
    std::string clipboardText() const {
        std::string copied;
        if (OpenClipboard(form)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
                copied = probe::narrow(static_cast<const wchar_t*>(GlobalLock(data)));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return copied;
    }
    Pump pump;
    HWND form = nullptr;
    // Where the window's handlers are written down as they run, if anywhere.
    std::vector<std::string>* handlerLog = nullptr;
    std::unique_ptr<Form1> program;
};

// ---- Places and fonts -----------------------------------------------------------------------

struct PlaceCase : ws::NamedCase {
    const char* control;
    RECT at96;
    RECT at144;
};

class Places : public Win32Form1, public testing::WithParamInterface<PlaceCase> {};

// Each edge on its own: 15 twips a pixel at 96 DPI, 10 at 144, halves rounded away from 0.
TEST_P(Places, InClientPixels) {
    const PlaceCase& row = GetParam();
    const RECT want = dpi() == 144 ? row.at144 : row.at96;
    ASSERT_TRUE(dpi() == 96 || dpi() == 144) << dpi();
    const RECT got = placeOf(row.control);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Form1, Places,
    testing::Values(PlaceCase{{"Label1"}, "Label1", {14, 7, 99, 29}, {21, 11, 149, 44}},
                    PlaceCase{{"Text1"}, "Text1", {105, 7, 197, 36}, {158, 11, 296, 54}},
                    PlaceCase{{"command1"}, "command1", {217, 7, 302, 36}, {326, 11, 453, 54}},
                    PlaceCase{{"Command6"}, "Command6", {609, 0, 673, 29}, {914, 0, 1010, 44}},
                    PlaceCase{{"Text2_0"}, "Text2_0", {70, 70, 155, 92}, {105, 105, 233, 138}},
                    PlaceCase{{"Label2_0"}, "Label2_0", {14, 74, 71, 89}, {21, 111, 107, 134}},
                    PlaceCase{{"Text3_0"}, "Text3_0", {196, 70, 246, 92}, {294, 105, 369, 138}},
                    PlaceCase{{"Command4"}, "Command4", {350, 175, 540, 225}, {525, 263, 810, 338}},
                    PlaceCase{{"Label6"}, "Label6", {441, 245, 645, 295}, {662, 368, 968, 443}},
                    PlaceCase{{"Command5"}, "Command5", {350, 252, 435, 298}, {525, 378, 653, 447}},
                    PlaceCase{{"Label8"}, "Label8", {357, 308, 666, 449}, {536, 462, 999, 674}}),
    ws::RowName{});

// The frame grows, and what grows stays empty; made smaller than the layout, it keeps the
// layout's client area, so that the commands, the result and the last rows stay in reach. No
// control moves either way.
TEST_F(Win32Form1, ClientAreaIsTheLayoutsAndStaysPutWhenTheFrameChanges) {
    RECT client{};
    GetClientRect(form, &client);
    const LONG width = dpi() == 144 ? 1016 : 677;
    const LONG height = dpi() == 144 ? 758 : 505;
    EXPECT_EQ(client.right, width);
    EXPECT_EQ(client.bottom, height);
    const RECT before = placeOf("Command5");
    auto expectPut = [&](const char* when) {
        const RECT after = placeOf("Command5");
        EXPECT_EQ(after.left, before.left) << when;
        EXPECT_EQ(after.top, before.top) << when;
        EXPECT_EQ(after.right, before.right) << when;
    };

    SetWindowPos(form, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    pump.settle();
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, width) << "made smaller";
    EXPECT_EQ(client.bottom, height) << "made smaller";
    expectPut("made smaller");

    RECT frame{};
    GetWindowRect(form, &frame);
    SetWindowPos(form, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 80,
                 SWP_NOMOVE | SWP_NOZORDER);
    pump.settle();
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, width + 100) << "made larger";
    EXPECT_EQ(client.bottom, height + 80) << "made larger";
    expectPut("made larger");
}

// Made as small as it goes, the window still scrolls its last row wholly into view.
TEST_F(Win32Form1, TheLastOfFortyRowsScrollsIntoViewInTheSmallestFrame) {
    SetWindowPos(form, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER);
    pump.settle();
    applyCount(40);
    SendMessageW(probe::tableOf(form), WM_VSCROLL, SB_BOTTOM, 0);
    pump.settle();
    RECT client{};
    GetClientRect(form, &client);
    const RECT last = placeOf("Text2_39");
    EXPECT_GE(last.top, 0);
    EXPECT_LE(last.bottom, client.bottom);
}

TEST_F(Win32Form1, RowsStand430TwipsApartAndTheSixteenthIsCutByTheLowerEdge) {
    applyCount(20);
    const int scale = static_cast<int>(dpi());
    for (int i = 0; i < 3; ++i) {
        const RECT entry = placeOf(forms::elementName("Text2", static_cast<std::size_t>(i)));
        const RECT caption = placeOf(forms::elementName("Label2", static_cast<std::size_t>(i)));
        EXPECT_EQ(entry.top, MulDiv(1050 + 430 * i, scale, 1440)) << i;
        EXPECT_EQ(caption.top, MulDiv(1110 + 430 * i, scale, 1440)) << i;
    }
    RECT client{};
    GetClientRect(form, &client);
    // 75 twips above the edge: 5 pixels at 96 DPI, 7.5 rounded to 8 at 144.
    EXPECT_EQ(client.bottom - placeOf("Text2_15").top, dpi() == 144 ? 8 : 5);
    EXPECT_LE(placeOf("Text2_14").bottom, client.bottom);
}

struct FontCase : ws::NamedCase {
    const char* control;
    forms::Face face;
    double points;
    bool bold;
};

class Fonts : public Win32Form1, public testing::WithParamInterface<FontCase> {};

// The layout's size at the window's DPI, the simplified-Chinese character set, and a face
// that has it: the text draws in Chinese, not in boxes.
TEST_P(Fonts, AreTheLayoutsAtTheWindowsDpi) {
    const FontCase& row = GetParam();
    HWND window = control(row.control);
    auto* font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW wanted{};
    ASSERT_NE(GetObjectW(font, sizeof wanted, &wanted), 0);
    EXPECT_EQ(wanted.lfHeight, -std::lround(row.points * dpi() / 72));
    EXPECT_EQ(wanted.lfWeight, row.bold ? FW_BOLD : FW_NORMAL);
    EXPECT_EQ(wanted.lfCharSet, GB2312_CHARSET);
    EXPECT_EQ(std::wstring(wanted.lfFaceName), forms::win32::faceName(row.face));
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_EQ(GetTextCharset(dc), GB2312_CHARSET);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

INSTANTIATE_TEST_SUITE_P(
    Form1, Fonts,
    testing::Values(FontCase{{"CountLabel"}, "Label1", forms::Face::Song, 14.25, true},
                    FontCase{{"CountField"}, "Text1", forms::Face::Song, 9, false},
                    FontCase{{"Button"}, "command1", forms::Face::Song, 9, false},
                    FontCase{{"RowCaption"}, "Label2_0", forms::Face::Song, 9, false},
                    FontCase{{"Result"}, "Label6", forms::Face::Song, 42, true},
                    FontCase{{"ClearButton"}, "Command5", forms::Face::Hei, 36, true},
                    FontCase{{"Footer"}, "Label7", forms::Face::Song, 10.5, false},
                    FontCase{{"Instructions"}, "Label8", forms::Face::Song, 12, false}),
    ws::RowName{});

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

TEST(Win32Faces, AreTheLayoutsOrAnInstalledChineseFace) {
    for (forms::Face face : {forms::Face::Song, forms::Face::Hei}) {
        const std::wstring& name = forms::win32::faceName(face);
        LOGFONTW wanted{};
        wanted.lfCharSet = GB2312_CHARSET;
        wcsncpy(wanted.lfFaceName, name.c_str(), LF_FACESIZE - 1);
        bool installed = false;
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(screen, &wanted, &noteFound, reinterpret_cast<LPARAM>(&installed), 0);
        ReleaseDC(nullptr, screen);
        EXPECT_TRUE(installed) << probe::narrow(name);
    }
}

// ---- The message box ------------------------------------------------------------------------

// What a CBT hook saw of each message box before it closed it with its OK button.
struct SeenBox {
    std::string text;
    std::string title;
    bool stopIcon = false;
    std::vector<std::string> buttons;
};
std::vector<SeenBox>* seenBoxes = nullptr;

BOOL CALLBACK readBoxChild(HWND child, LPARAM into) {
    auto& box = *reinterpret_cast<SeenBox*>(into);
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (lstrcmpiW(name, L"Button") == 0) {
        box.buttons.push_back(text(child));
    } else if (lstrcmpiW(name, L"Static") == 0) {
        if ((style & SS_TYPEMASK) == SS_ICON) {
            const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            box.stopIcon = icon != nullptr && icon == LoadIconW(nullptr, IDI_HAND);
        } else if (!text(child).empty()) {
            box.text = text(child);
        }
    }
    return TRUE;
}

LRESULT CALLBACK closeBoxes(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && seenBoxes != nullptr) {
        auto* box = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        GetClassNameW(box, name, 16);
        if (lstrcmpW(name, L"#32770") == 0) {
            SeenBox seen;
            seen.title = text(box);
            EnumChildWindows(box, &readBoxChild, reinterpret_cast<LPARAM>(&seen));
            seenBoxes->push_back(seen);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// ---- Form1's behaviour table ----------------------------------------------------------------

// The window's client area as the screen shows it, its children's windows included.
struct ClientPixels {
    int width = 0;
    std::vector<RGBQUAD> pixels;  // row by row

    static int gray(const RGBQUAD& p) {
        return (p.rgbRed * 299 + p.rgbGreen * 587 + p.rgbBlue * 114) / 1000;
    }
    // The box round the pixels of `part` darker than the gray `darkerThan`; empty where none is.
    RECT ink(const RECT& part, int darkerThan) const {
        RECT box{};
        for (int y = part.top; y < part.bottom; ++y) {
            for (int x = part.left; x < part.right; ++x) {
                if (gray(pixels[static_cast<std::size_t>(y * width + x)]) < darkerThan) {
                    const RECT pixel{x, y, x + 1, y + 1};
                    UnionRect(&box, &box, &pixel);
                }
            }
        }
        return box;
    }
};

ClientPixels clientPixels(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    HDC screen = GetDC(window);
    HDC copy = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    SelectObject(copy, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ClientPixels shown{client.right, std::vector<RGBQUAD>(static_cast<std::size_t>(client.right) *
                                                          static_cast<std::size_t>(client.bottom))};
    GetDIBits(copy, bitmap, 0, static_cast<UINT>(client.bottom), shown.pixels.data(), &info,
              DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(window, screen);
    return shown;
}

// Whether any pixel of the window's client area is drawn in the colour of a selection.
bool showsHighlight(HWND window) {
    const ClientPixels shown = clientPixels(window);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    return std::any_of(shown.pixels.begin(), shown.pixels.end(), [&](const RGBQUAD& pixel) {
        return RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue) == highlight;
    });
}

// What the pointer resting on a control shows: its tool's text in a tooltip of this thread.
struct ToolTipSearch {
    HWND control;
    std::wstring text;
};

BOOL CALLBACK readToolTip(HWND window, LPARAM data) {
    wchar_t kind[32] = {};
    GetClassNameW(window, kind, 32);
    if (lstrcmpiW(kind, TOOLTIPS_CLASSW) != 0) {
        return TRUE;
    }
    auto& search = *reinterpret_cast<ToolTipSearch*>(data);
    wchar_t text[1024] = {};
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = GetParent(search.control);
    tool.uId = reinterpret_cast<UINT_PTR>(search.control);
    tool.lpszText = text;
    SendMessageW(window, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    search.text = text;
    return search.text.empty() ? TRUE : FALSE;
}

std::string toolTipOf(HWND control) {
    ToolTipSearch search{control, {}};
    EnumThreadWindows(GetCurrentThreadId(), &readToolTip, reinterpret_cast<LPARAM>(&search));
    return probe::narrow(search.text);
}

// The table played with SendInput's keys and mouse, and read from the windows as a user sees
// them; the message boxes read and closed by the CBT hook above as they open.
class BehaviourTable : public behaviour::Player,
                       public Win32Form1,
                       public testing::WithParamInterface<behaviour::Row> {
  protected:
    BehaviourTable() { handlerLog = &handlers; }
    void SetUp() override {
        Win32Form1::SetUp();
        seenBoxes = &boxes;
        hook = SetWindowsHookExW(WH_CBT, &closeBoxes, nullptr, GetCurrentThreadId());
    }
    void TearDown() override {
        UnhookWindowsHookEx(hook);
        seenBoxes = nullptr;
        Win32Form1::TearDown();
    }

    void click(const std::string& name) override {
        if (name != "Form1") {
            Win32Form1::click(name);
            return;
        }
        RECT client{};
        GetClientRect(form, &client);
        POINT at{client.right - 2, client.bottom - 2};
        ClientToScreen(form, &at);
        send({mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at),
              mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)});
        pump.settle();
    }
    void type(const std::string& name, const std::string& text) override { typeInto(name, text); }
    void keys(const std::string& text) override {
        typeText(text);
        pump.settle();
    }
    void key(behaviour::Key key) override {
        using behaviour::Key;
        switch (key) {
            case Key::Tab:
            case Key::ShiftTab: {
                // Waited out until the focus moves, not for a fixed while: rows are Tabbed
                // through by the hundred.
                HWND from = GetFocus();
                pressKey(VK_TAB, key == Key::ShiftTab);
                pump.until([&] { return GetFocus() != from; }, 1000);
                return;
            }
            case Key::Enter:
                return Win32Form1::key(VK_RETURN);
            case Key::KeypadEnter:
                return Win32Form1::key(VK_RETURN, false, KEYEVENTF_EXTENDEDKEY);
            case Key::Space:
                return Win32Form1::key(VK_SPACE);
            case Key::Escape:
                return Win32Form1::key(VK_ESCAPE);
            case Key::PageDown:
                return Win32Form1::key(VK_NEXT);
            case Key::PageUp:
                return Win32Form1::key(VK_PRIOR);
            case Key::ShiftHome:
                return Win32Form1::key(VK_HOME, true);
            case Key::CtrlC:
            case Key::CtrlInsert: {
                const WORD vk = key == Key::CtrlC ? 'C' : VK_INSERT;
                const DWORD flags = key == Key::CtrlC ? 0 : KEYEVENTF_EXTENDEDKEY;
                send({keyInput(VK_CONTROL, false), keyInput(vk, false, flags),
                      keyInput(vk, true, flags), keyInput(VK_CONTROL, true)});
                pump.settle();
                return;
            }
        }
    }
    void select(const std::string& name) override { selectCaption(name); }
    void wheel(int notches) override {
        moveMouse(centreOf(probe::tableOf(form)));
        const auto turn = static_cast<DWORD>(notches > 0 ? -WHEEL_DELTA : WHEEL_DELTA);
        send(std::vector<INPUT>(static_cast<std::size_t>(std::abs(notches)),
                                mouseInput(MOUSEEVENTF_WHEEL, {}, turn)));
        pump.settle();
    }
    // On the track between the thumb and the arrow below (above) it.
    void scrollBar(bool down) override {
        SCROLLBARINFO bar{};
        bar.cbSize = sizeof bar;
        if (!GetScrollBarInfo(probe::tableOf(form), OBJID_VSCROLL, &bar)) {
            throw std::runtime_error("the table has no scroll bar");
        }
        const int length = bar.rcScrollBar.bottom - bar.rcScrollBar.top;
        const int at = down ? (bar.xyThumbBottom + length - bar.dxyLineButton) / 2
                            : (bar.dxyLineButton + bar.xyThumbTop) / 2;
        const POINT point{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                          bar.rcScrollBar.top + at};
        send({mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, point),
              mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)});
        pump.settle();
    }
    // What the frame's close box sends.
    void closeFrame() override {
        PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
        pump.settle();
    }
    void clearClipboard() override { emptyClipboard(); }

    std::optional<behaviour::Seen> seen(const std::string& name) override {
        HWND window = probe::find(form, name);
        if (window == nullptr) {
            return std::nullopt;
        }
        behaviour::Seen seen{.text = text(window),
                             .shown = IsWindowVisible(window) != FALSE,
                             .enabled = IsWindowEnabled(window) != FALSE,
                             .toolTip = toolTipOf(window)};
        wchar_t kind[16] = {};
        GetClassNameW(window, kind, 16);
        seen.readOnly =
            lstrcmpiW(kind, L"Edit") == 0 && (GetWindowLongW(window, GWL_STYLE) & ES_READONLY) != 0;
        HWND table = probe::tableOf(form);
        if (IsChild(table, window)) {
            RECT view{};
            GetClientRect(table, &view);
            MapWindowPoints(table, form, reinterpret_cast<POINT*>(&view), 2);
            const RECT at = probe::placeInForm(form, window);
            seen.view = at.top >= view.top && at.bottom <= view.bottom
                            ? behaviour::Seen::View::Whole
                        : at.bottom > view.top && at.top < view.bottom ? behaviour::Seen::View::Part
                                                                       : behaviour::Seen::View::Out;
        }
        return seen;
    }
    std::string focused() override { return Win32Form1::focused(); }
    // As the table tells a screen reader: "共40门课程".
    std::size_t rows() override {
        const std::string told = text(probe::tableOf(form));
        const std::string before = "共";
        return told.starts_with(before) ? std::stoul(told.substr(before.size())) : 0;
    }
    // Read off the screen: the caption, where any of it is drawn selected.
    std::string selection(const std::string& label) override {
        HWND window = probe::find(form, label);
        return window != nullptr && showsHighlight(window) ? text(window) : "";
    }
    std::string clipboard() override { return clipboardText(); }
    bool closed() override { return pump.quit && pump.quitCode == 0 && !IsWindow(form); }
    std::string readMessage(const std::string& message) override {
        const SeenBox box = boxes.front();
        boxes.erase(boxes.begin());
        if (box.text != message || box.title != "错误" || !box.stopIcon ||
            box.buttons != std::vector<std::string>{"确定"}) {
            return "the box says \"" + box.text + "\", titled \"" + box.title + "\", with " +
                   std::to_string(box.buttons.size()) + " buttons" +
                   (box.stopIcon ? "" : " and no stop icon");
        }
        return {};
    }
    std::optional<std::string> unreadMessage() override {
        return boxes.empty() ? std::nullopt : std::optional(boxes.front().text);
    }
    std::string afterStep() override {
        return HasFailure() ? "a step of the suite's own failed (above)" : "";
    }
    bool eventually(const std::function<bool()>& holds) override { return pump.until(holds, 3000); }

  private:
    std::vector<SeenBox> boxes;
    HHOOK hook = nullptr;
};

TEST_P(BehaviourTable, Row) {
    EXPECT_EQ(behaviour::play(GetParam(), *this), "");
}

INSTANTIATE_TEST_SUITE_P(Form1, BehaviourTable, testing::ValuesIn(behaviour::rows("win32")),
                         [](const auto& info) { return info.param.name; });

// ---- Captions as drawn -----------------------------------------------------------------------

// A course name wider than its caption shows the line that fits, ended by an ellipsis, and no
// part of a second line; the window below the caption stays bare.
TEST_F(Win32Form1, LongCourseNameKeepsToOneLine) {
    enterCourses({{"毛泽东思想和中国特色社会主义理论体系概论", "3"}, {"高数", "4"}});
    const RECT caption = placeOf("Label2_0");
    const int em = MulDiv(12, static_cast<int>(dpi()), 96);
    const ClientPixels shown = clientPixels(form);
    // Down to the next row's caption, left of the name's field.
    const RECT ink = shown.ink(
        {caption.left, caption.top, placeOf("Text2_0").left, placeOf("Label2_1").top}, 160);
    ASSERT_FALSE(IsRectEmpty(&ink));
    EXPECT_LE(ink.bottom, caption.top + em) << "no part of a second line";
    EXPECT_GE(ink.right, caption.right - em) << "the line runs to the caption's edge";
    // Its last half em holds dots a few pixels high, where a character would fill the em.
    const RECT last = shown.ink({ink.right - em / 2, ink.top, ink.right, ink.bottom}, 160);
    EXPECT_LE(last.bottom - last.top, em / 4) << "the line ends in an ellipsis";
}

// CE's caption, larger than its button's line, stands whole inside the button's frame, as the
// system's button centres it.
TEST_F(Win32Form1, ClearCaptionIsWholeInItsButton) {
    enterCourses({{"高数", "4"}});
    const RECT button = placeOf("Command5");
    // Black ink, inside a frame of three pixels at most.
    const RECT inside{button.left + 3, button.top + 3, button.right - 3, button.bottom - 3};
    const RECT ink = clientPixels(form).ink(inside, 96);
    ASSERT_FALSE(IsRectEmpty(&ink));
    EXPECT_GT(ink.top, inside.top);
    EXPECT_LT(ink.bottom, inside.bottom);
}

// ---- Focus and keys -------------------------------------------------------------------------

// Switching to another window is no loss of focus; coming back gives it to the same field.
TEST_F(Win32Form1, ScoreFieldKeepsItsFocusAcrossAnotherWindow) {
    enterCourses({{"甲", "3"}});
    typeInto("Text2_0", "85");
    HWND other = CreateWindowExW(0, L"Static", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 200, 100, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(pump.until([&] { return GetActiveWindow() == other; }));
    EXPECT_EQ(text(control("Text4_0")), "");
    DestroyWindow(other);
    SetForegroundWindow(form);
    EXPECT_TRUE(pump.until([this] { return focused() == "Text2_0"; })) << focused();
    EXPECT_EQ(text(control("Text4_0")), "");
}

// What assistive technology writes reaches the sheet; a read-only box takes none of it.
TEST_F(Win32Form1, TextSetFromOutsideTheKeyboardReachesTheSheet) {
    applyCount(2);
    SendMessageW(control("Text2_1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"物理"));
    EXPECT_EQ(program->sheet().rows()[1].entryText, "物理");
    click("Command3");
    SendMessageW(control("Text4_0"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"4"));
    EXPECT_EQ(text(control("Text4_0")), "");
}

// ---- The result -----------------------------------------------------------------------------

// The result can be selected with the mouse and copied from its menu; the focus, and so the
// score typed last, stays where it was.
TEST_F(Win32Form1, ResultSelectsAndCopiesWithoutTakingTheFocus) {
    enterCourses({{"甲", "3"}});
    typeInto("Text2_0", "85");
    click("Command4");
    const std::string shown = text(control("Label6"));
    ASSERT_FALSE(shown.empty());
    typeInto("Text2_0", "70");
    const std::string gradePoint = text(control("Text4_0"));

    selectCaption("Label6");
    EXPECT_EQ(focused(), "Text2_0");

    emptyClipboard();
    // The menu, once open, takes the key of its item "复制(&C)"; were it not to, it closes.
    bool menuOpen = false;
    later(300, [&] {
        HWND menu = FindWindowW(L"#32768", nullptr);
        menuOpen = menu != nullptr && IsWindowVisible(menu);
        PostMessageW(menu, WM_CHAR, L'c', 0);
        later(2000, [] { EndMenu(); });
    });
    send({mouseInput(MOUSEEVENTF_RIGHTDOWN), mouseInput(MOUSEEVENTF_RIGHTUP)});
    pump.settle();
    EXPECT_TRUE(menuOpen);
    std::string copied;
    ASSERT_TRUE(pump.until([&] {
        copied = clipboardText();
        return !copied.empty();
    }));
    EXPECT_EQ(copied, shown);
    EXPECT_EQ(focused(), "Text2_0");
    EXPECT_EQ(text(control("Text4_0")), gradePoint);  // never lost the focus: not graded yet
}

// ---- Scrolling ------------------------------------------------------------------------------

using probe::scrolledBy;
using probe::tableOf;

// Scrolled by Tab, the table moves its rows alone: the headers above it and the commands beside
// it stay where they stand.
TEST_F(Win32Form1, TabIntoARowOutOfSightScrollsItIntoView) {
    applyCount(40);
    const RECT header = placeOf("Label3");
    click("Text3_13");
    for (int i = 0; i < 5 * 2; ++i) {
        key(VK_TAB);
    }
    ASSERT_EQ(focused(), "Text3_18");
    key(VK_TAB);
    ASSERT_EQ(focused(), "Text2_19");
    RECT client{};
    GetClientRect(form, &client);
    EXPECT_LE(placeOf("Text2_19").bottom, client.bottom);
    EXPECT_GT(scrolledBy(tableOf(form)), 0);
    EXPECT_EQ(placeOf("Label3").top, header.top);
    EXPECT_EQ(placeOf("Command3").top, MulDiv(1050, static_cast<int>(dpi()), 1440));
}

// The wheel goes to the focused single-line edit, which would keep it: it scrolls the table
// under the pointer instead.
TEST_F(Win32Form1, TheWheelScrollsTheTableUnderThePointer) {
    applyCount(40);
    click("Text1");
    HWND table = tableOf(form);
    ASSERT_EQ(scrolledBy(table), 0);
    moveMouse(centreOf(table));
    send({mouseInput(MOUSEEVENTF_WHEEL, {}, static_cast<DWORD>(-WHEEL_DELTA))});
    EXPECT_TRUE(pump.until([&] { return scrolledBy(table) > 0; }));
    EXPECT_EQ(focused(), "Text1");
    const int down = scrolledBy(table);
    send({mouseInput(MOUSEEVENTF_WHEEL, {}, static_cast<DWORD>(WHEEL_DELTA))});
    EXPECT_TRUE(pump.until([&] { return scrolledBy(table) < down; }));
}

// Dragging the thumb to the end shows the last row, though the range is past what
// WM_VSCROLL's 16-bit position can carry at 144 DPI.
TEST_F(Win32Form1, DraggingTheThumbReachesTheLastOfManyRows) {
    applyCount(2000);
    HWND table = tableOf(form);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(table, OBJID_VSCROLL, &bar));
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    const int thumb = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
    // The drag goes on from inside the scroll bar's own loop, as a hand would move.
    const POINT end{x, bar.rcScrollBar.bottom - 1};
    later(200, [end] {
        moveMouse(end);
        later(200, [] { send({mouseInput(MOUSEEVENTF_LEFTUP)}); });
    });
    send({mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, {x, thumb}),
          mouseInput(MOUSEEVENTF_LEFTDOWN)});
    pump.settle();
    pump.until([&] { return laterStep == nullptr && GetCapture() == nullptr; });
    RECT client{};
    GetClientRect(form, &client);
    const RECT last = placeOf("Text2_1999");
    EXPECT_GE(last.top, MulDiv(1050, static_cast<int>(dpi()), 1440));
    EXPECT_LE(last.bottom, client.bottom);
}

// ---- Teardown --------------------------------------------------------------------------------

// Destroying a form reaches none of its callbacks, though its focused text box loses the
// focus on the way.
TEST(Win32Teardown, DestroyingAFormRunsNoCallback) {
    Pump pump;
    std::vector<std::string> events;
    {
        auto form = forms::win32::makeForm(Form1::form());
        const std::span<const forms::ControlSpec> layout = Form1::layout();
        forms::TextBoxEvents reported{
            .changed = [&](std::size_t, const std::string&) { events.emplace_back("changed"); },
            .lostFocus = [&](std::size_t) { events.emplace_back("lostFocus"); }};
        forms::ControlArray<forms::TextBox>& boxes =
            form->addTextBoxArray(layout[5], std::move(reported));
        form->addButton(layout[2], [&] { events.emplace_back("clicked"); });
        form->show();
        boxes[0].setFocus();
        ASSERT_TRUE(pump.until([&] { return GetFocus() != nullptr; }));
    }
    pump.settle();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(pump.quit);  // a form torn down by its owner ends nothing
}

}  // namespace
