// SPDX-License-Identifier: MIT
// Form1 on the Win32 forms layer, in a real window under Wine (or Windows): places and fonts
// in pixels at the DPI the session has, the message box, the focus order, the order of
// focus-out and click, keys, scrolling, and teardown. Input comes through SendInput, as from
// the user's keyboard and mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "clipboard_win32.h"
#include "form_probe.h"
#include "forms_win32.h"
#include "main_window.h"
#include "named_case.h"
#include "real_input.h"
#include "utf16_win32.h"

namespace {

using forms::win32::detail::putOnClipboard;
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
    // The whole result selected with the mouse, step by step as a hand moves: the pointer is
    // where the last step left it.
    void selectResult() {
        RECT result{};
        GetWindowRect(control("Label6"), &result);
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

struct MessageCase : ws::NamedCase {
    const char* count;
    const char* message;
    const char* focusAfter;
};

class MessageBoxes : public Win32Form1, public testing::WithParamInterface<MessageCase> {
  protected:
    void SetUp() override {
        Win32Form1::SetUp();
        seenBoxes = &seen;
        hook = SetWindowsHookExW(WH_CBT, &closeBoxes, nullptr, GetCurrentThreadId());
    }
    void TearDown() override {
        UnhookWindowsHookEx(hook);
        seenBoxes = nullptr;
        Win32Form1::TearDown();
    }
    std::vector<SeenBox> seen;
    HHOOK hook = nullptr;
};

// Text, title, the stop icon and one OK button; then the focus is where the window puts it.
TEST_P(MessageBoxes, AreShownWithTheStopIconAndGiveTheFocusBack) {
    const MessageCase& row = GetParam();
    typeInto("Text1", row.count);
    click("command1");
    ASSERT_TRUE(pump.until([this] { return !seen.empty(); }));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, row.message);
    EXPECT_EQ(seen[0].title, "错误");
    EXPECT_TRUE(seen[0].stopIcon);
    ASSERT_EQ(seen[0].buttons.size(), 1u);
    EXPECT_EQ(seen[0].buttons[0], "确定");  // the system's own, in the user's language
    EXPECT_TRUE(pump.until([&] { return focused() == row.focusAfter; })) << focused();
    EXPECT_EQ(program->sheet().rows().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Form1, MessageBoxes,
    testing::Values(MessageCase{{"NegativeCount"}, "-1", "课程数不能小于0", "command1"},
                    MessageCase{{"CountOutOfRange"}, "40000", "课程数超出范围", "Text1"}),
    ws::RowName{});

// ---- Focus and keys -------------------------------------------------------------------------

TEST_F(Win32Form1, TabAndShiftTabFollowTheFocusOrder) {
    auto tabOrder = [this](bool backwards) {
        std::vector<std::string> names;
        for (int i = 0; i < 40; ++i) {
            key(VK_TAB, backwards);
            if (focused() == "Text1") {
                break;
            }
            names.push_back(focused());
        }
        return names;
    };
    EXPECT_EQ(tabOrder(false),
              (std::vector<std::string>{"command1", "Command6", "Text2_0", "Text3_0"}));
    applyCount(3);
    click("Command3");
    const std::vector<std::string> order{"Command6", "Text2_0",  "Text3_0", "Text4_0", "Text2_1",
                                         "Text3_1",  "Text4_1",  "Text2_2", "Text3_2", "Text4_2",
                                         "Command2", "Command4", "Command5"};
    click("Text1");
    EXPECT_EQ(tabOrder(false), order);
    std::vector<std::string> backwards = tabOrder(true);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, order);
}

TEST_F(Win32Form1, AScoreTypedLastIsGradedBeforeTheFormulaButtonsClick) {
    enterCourses({{"高数", "4"}, {"物理", "3"}});
    typeInto("Text2_0", "90");
    typeInto("Text2_1", "80");
    EXPECT_EQ(text(control("Text4_1")), "");  // still has the focus: not graded yet
    click("Command4");
    EXPECT_EQ(text(control("Text4_1")), "3");
    EXPECT_EQ(text(control("Label6")), "60.48");
}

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

struct KeyCase : ws::NamedCase {
    WORD key;
    DWORD flags;
};

class KeysOnAFocusedButton : public Win32Form1, public testing::WithParamInterface<KeyCase> {};

// Enter clicks a focused button as Space does; the focus then goes from 确定, which the click
// disables, to the first course name, not on to the next control in order.
TEST_P(KeysOnAFocusedButton, ClickIt) {
    typeInto("Text1", "3");
    key(VK_TAB);
    ASSERT_EQ(focused(), "command1");
    key(GetParam().key, false, GetParam().flags);
    EXPECT_EQ(program->sheet().rows().size(), 3u);
    EXPECT_EQ(focused(), "Text2_0");
}

INSTANTIATE_TEST_SUITE_P(Form1, KeysOnAFocusedButton,
                         testing::Values(KeyCase{{"Enter"}, VK_RETURN, 0},
                                         KeyCase{{"KeypadEnter"}, VK_RETURN, KEYEVENTF_EXTENDEDKEY},
                                         KeyCase{{"Space"}, VK_SPACE, 0}),
                         ws::RowName{});

// Enter pressed twice out of habit: the second lands in the first score field, which Enter
// leaves alone, and not on 退出, which 准备计算 is followed by in the focus order.
TEST_F(Win32Form1, EnterTwiceOnPrepareLeavesTheFocusInTheFirstScore) {
    applyCount(2);
    click("Text1");
    key(VK_TAB);  // past 确定, disabled by now
    ASSERT_EQ(focused(), "Command3");
    key(VK_RETURN);
    EXPECT_EQ(program->sheet().mode(), ws::SheetMode::ScoreEntry);
    key(VK_RETURN);
    ASSERT_TRUE(IsWindow(form));
    EXPECT_EQ(focused(), "Text2_0");
}

TEST_F(Win32Form1, EnterAndEscapeInATextBoxPressNothing) {
    typeInto("Text1", "3");
    key(VK_RETURN);
    key(VK_ESCAPE);
    EXPECT_EQ(program->sheet().rows().size(), 1u);
    EXPECT_EQ(focused(), "Text1");
    EXPECT_EQ(text(control("Text1")), "3");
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

    selectResult();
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

struct CopyCase : ws::NamedCase {
    std::string between;  // what the user does once the result is selected
    const char* copied;   // "result", or what the clipboard then holds
};

class CopyKeys : public Win32Form1, public testing::WithParamInterface<CopyCase> {};

// The result never takes the focus: Ctrl+C and Ctrl+Insert in the focused field copy its
// selection made with the mouse while the field has none of its own, until the user clicks
// elsewhere or selects in a field.
TEST_P(CopyKeys, CopyTheSelectedResultWhileTheFocusedFieldHasNoSelection) {
    const CopyCase& c = GetParam();
    const std::string shown = computeTwoCourses();
    ASSERT_FALSE(shown.empty());
    typeInto("Text2_1", "70");
    key(VK_END);
    selectResult();
    ASSERT_EQ(focused(), "Text2_1");
    if (c.between == "tab") {
        key(VK_TAB);
    } else if (c.between == "click field") {
        click("Text2_1");
    } else if (c.between == "click background") {
        RECT client{};
        GetClientRect(form, &client);
        POINT at{client.right - 2, client.bottom - 2};
        ClientToScreen(form, &at);
        send({mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at),
              mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)});
        pump.settle();
    } else if (c.between == "select field") {
        key(VK_HOME, true);
    }
    const std::string expected = std::string(c.copied) == "result" ? shown : c.copied;
    for (const auto& [vk, flags] : {std::pair<WORD, DWORD>{'C', 0},
                                    std::pair<WORD, DWORD>{VK_INSERT, KEYEVENTF_EXTENDEDKEY}}) {
        emptyClipboard();
        send({keyInput(VK_CONTROL, false), keyInput(vk, false, flags), keyInput(vk, true, flags),
              keyInput(VK_CONTROL, true)});
        pump.settle();
        EXPECT_EQ(clipboardText(), expected) << (vk == 'C' ? "Ctrl+C" : "Ctrl+Insert");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Form1, CopyKeys,
    testing::Values(CopyCase{{"Nothing"}, "", "result"},
                    CopyCase{{"TabToAFieldWhichComesSelected"}, "tab", "2"},
                    CopyCase{{"AClickIntoTheFocusedField"}, "click field", ""},
                    CopyCase{{"AClickOnTheBackground"}, "click background", ""},
                    CopyCase{{"ASelectionByKeysInTheField"}, "select field", "70"}),
    ws::RowName{});

struct WholeResultCase : ws::NamedCase {
    const char* focus;   // after computing: the field or button clicked into, or nothing
    const char* copied;  // "result", or what the clipboard then holds
};

class CopyKeysWithNothingSelected : public Win32Form1,
                                    public testing::WithParamInterface<WholeResultCase> {};

// With nothing selected, Ctrl+C and Ctrl+Insert on a button copy the whole result, as a
// calculator's do: the formula button keeps the focus after computing. In a field they copy
// the field's selection, which is none: the clipboard keeps what it had.
TEST_P(CopyKeysWithNothingSelected, OnAButtonCopyTheWholeResult) {
    const WholeResultCase& c = GetParam();
    const std::string shown = computeTwoCourses();
    ASSERT_FALSE(shown.empty());
    if (c.focus != nullptr) {
        click(c.focus);
    }
    ASSERT_EQ(focused(), c.focus != nullptr ? c.focus : "Command4");
    const std::string expected = std::string(c.copied) == "result" ? shown : c.copied;
    for (const auto& [vk, flags] : {std::pair<WORD, DWORD>{'C', 0},
                                    std::pair<WORD, DWORD>{VK_INSERT, KEYEVENTF_EXTENDEDKEY}}) {
        putOnClipboard(form, L"before");
        send({keyInput(VK_CONTROL, false), keyInput(vk, false, flags), keyInput(vk, true, flags),
              keyInput(VK_CONTROL, true)});
        pump.settle();
        EXPECT_EQ(clipboardText(), expected) << (vk == 'C' ? "Ctrl+C" : "Ctrl+Insert");
    }
}

INSTANTIATE_TEST_SUITE_P(Form1, CopyKeysWithNothingSelected,
                         testing::Values(WholeResultCase{{"OnTheFormulaButton"}, nullptr, "result"},
                                         WholeResultCase{{"InAScoreField"}, "Text2_1", "before"},
                                         WholeResultCase{{"InTheCountField"}, "Text1", "before"}),
                         ws::RowName{});

// ---- Scrolling ------------------------------------------------------------------------------

using probe::scrolledBy;
using probe::tableOf;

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

// Page Down and Page Up move the focus down and up its column by the fifteen rows a view holds,
// scrolled into view, and grade the score field they leave; the scroll bar's page moves none.
TEST_F(Win32Form1, PageKeysMoveTheFocusAViewOfRows) {
    applyCount(40);
    click("Command3");
    typeInto("Text2_1", "95");
    key(VK_NEXT);
    ASSERT_EQ(focused(), "Text2_16");
    EXPECT_EQ(program->sheet().rows()[1].gradePointText, "4");
    RECT client{};
    GetClientRect(form, &client);
    EXPECT_LE(placeOf("Text2_16").bottom, client.bottom);
    EXPECT_GE(placeOf("Text2_16").top, MulDiv(1050, static_cast<int>(dpi()), 1440));
    key(VK_NEXT);
    key(VK_NEXT);
    EXPECT_EQ(focused(), "Text2_39");
    key(VK_PRIOR);
    EXPECT_EQ(focused(), "Text2_24");
    EXPECT_GE(placeOf("Text2_24").top, MulDiv(1050, static_cast<int>(dpi()), 1440));
    SendMessageW(tableOf(form), WM_VSCROLL, SB_PAGEUP, 0);
    pump.settle();
    EXPECT_EQ(focused(), "Text2_24");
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

// ---- Closing and teardown -------------------------------------------------------------------

struct CloseCase : ws::NamedCase {
    bool byExitButton;
};

class Closing : public Win32Form1, public testing::WithParamInterface<CloseCase> {};

// Either way the window goes at once, without a question, and the message loop ends.
TEST_P(Closing, EndsTheProgram) {
    enterCourses({{"甲", "3"}});
    if (GetParam().byExitButton) {
        click("Command6");
    } else {
        PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    EXPECT_TRUE(pump.until([this] { return pump.quit; }));
    EXPECT_EQ(pump.quitCode, 0u);
    EXPECT_FALSE(IsWindow(form));
}

INSTANTIATE_TEST_SUITE_P(Form1, Closing,
                         testing::Values(CloseCase{{"ExitButton"}, true},
                                         CloseCase{{"FrameCloseBox"}, false}),
                         ws::RowName{});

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
