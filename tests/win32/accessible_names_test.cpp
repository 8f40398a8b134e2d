// SPDX-License-Identifier: MIT
// What a screen reader hears for Form1's text boxes, read as one reads them: the control's
// client object through AccessibleObjectFromWindow. The table's cells are bound to other rows
// as it scrolls, and their names go with the rows; the names and descriptions follow the mode.
// And what it is told of a new result, which never has the focus: the events a reader of each
// Windows gets, UI Automation's notification standing in for Windows 10 1709 and later.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "accessible_names.h"
#include "announce_win32.h"
#include "form_probe.h"
#include "forms_win32.h"
#include "main_window.h"
#include "named_case.h"
#include "real_input.h"

namespace {

// The windows that stand for the column's rows now.
std::vector<HWND> cellsOf(HWND form, const std::string& column) {
    std::vector<HWND> cells;
    for (const probe::Found& control : probe::controls(form)) {
        if (control.name.starts_with(column + "_")) {
            cells.push_back(control.window);
        }
    }
    return cells;
}

struct NameCase : ws::NamedCase {
    int rows;
    int pagesDown;  // of the table, before the name is read
    const char* control;
    const char* accessibleName;
};

class Form1Names : public testing::Test {
  protected:
    void SetUp() override {
        auto made = forms::win32::makeForm(Form1::form());
        form = forms::win32::windowOf(*made);
        program = std::make_unique<Form1>(std::move(made));
        program->show();
    }
    void TearDown() override {
        program.reset();
        pump();
    }
    static void pump() { input::Pump{}.drain(); }
    // Typing and clicks as assistive technology would make them.
    void setText(const std::string& name, const std::string& text) {
        const std::wstring wide = probe::widen(text);
        SendMessageW(probe::find(form, name), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(wide.c_str()));
    }
    void press(const std::string& name) {
        HWND button = probe::find(form, name);
        SendMessageW(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    }
    void applyCount(int rows) {
        setText("Text1", std::to_string(rows));
        press("command1");
        ASSERT_EQ(program->sheet().rows().size(), static_cast<std::size_t>(rows));
    }
    // Two courses, their names and credits typed.
    void enterTwoCourses() {
        applyCount(2);
        setText("Text2_0", "高等数学");
        setText("Text3_0", "4");
        setText("Text2_1", "大学英语");
        setText("Text3_1", "3");
    }
    void pageDown(int pages) {
        HWND table = FindWindowExW(form, nullptr, L"WeightedScoreRowTable", nullptr);
        for (int i = 0; i < pages; ++i) {
            SendMessageW(table, WM_VSCROLL, SB_PAGEDOWN, 0);
        }
    }

    forms::win32::ComApartment apartment;  // outlives the form's windows
    HWND form = nullptr;
    std::unique_ptr<Form1> program;
};

class AccessibleNames : public Form1Names, public testing::WithParamInterface<NameCase> {};

TEST_P(AccessibleNames, AreTheLayoutsForTheRowShown) {
    const NameCase& row = GetParam();
    applyCount(row.rows);
    const std::string column = std::string(row.control).substr(0, 5);
    const std::vector<HWND> before = cellsOf(form, column);
    pageDown(row.pagesDown);
    HWND control = probe::find(form, row.control);
    ASSERT_NE(control, nullptr) << row.control;
    if (row.pagesDown > 0) {
        ASSERT_NE(std::find(before.begin(), before.end(), control), before.end())
            << row.control << " stands in a cell that was not bound to another row before";
    }
    EXPECT_EQ(probe::accessibleName(control), row.accessibleName);
}

INSTANTIATE_TEST_SUITE_P(
    Form1, AccessibleNames,
    testing::Values(NameCase{{"CountField"}, 1, 0, "Text1", "课程数"},
                    NameCase{{"FirstCourse"}, 2, 0, "Text2_0", "第1门课程名"},
                    NameCase{{"SecondCourse"}, 2, 0, "Text2_1", "第2门课程名"},
                    NameCase{{"SecondCredit"}, 2, 0, "Text3_1", "第2门学分"},
                    NameCase{{"SecondGradePoint"}, 2, 0, "Text4_1", "第2门绩点"},
                    NameCase{{"CourseScrolledIntoView"}, 40, 1, "Text2_24", "第25门课程名"},
                    NameCase{{"CreditScrolledIntoView"}, 40, 1, "Text3_24", "第25门学分"}),
    ws::RowName{});

// The names and descriptions follow the mode: a score field is the score of its course, and
// every field of a row is described by the course's name.
struct SpeechCase : ws::NamedCase {
    bool scores;
    const char* control;
    const char* accessibleName;
    const char* description;
};

class Speech : public Form1Names, public testing::WithParamInterface<SpeechCase> {};

TEST_P(Speech, NamesTheCourseOfTheField) {
    const SpeechCase& c = GetParam();
    enterTwoCourses();
    if (c.scores) {
        press("Command3");
    }
    HWND control = probe::find(form, c.control);
    ASSERT_NE(control, nullptr) << c.control;
    EXPECT_EQ(probe::accessibleName(control), c.accessibleName);
    EXPECT_EQ(probe::accessibleDescription(control), c.description);
}

INSTANTIATE_TEST_SUITE_P(
    Form1, Speech,
    testing::Values(
        SpeechCase{{"NameField"}, false, "Text2_1", "第2门课程名", ""},
        SpeechCase{{"CreditWhileNamesAreTyped"}, false, "Text3_1", "第2门学分", "大学英语"},
        SpeechCase{{"ScoreField"}, true, "Text2_1", "第2门成绩", "大学英语"},
        SpeechCase{{"CreditWhileScoresAreTyped"}, true, "Text3_1", "第2门学分", "大学英语"},
        SpeechCase{{"GradePoint"}, true, "Text4_1", "第2门绩点", "大学英语"}),
    ws::RowName{});

std::vector<HWND>* renamed = nullptr;
void CALLBACK noteRenamed(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                          DWORD) {
    if (renamed != nullptr && object == OBJID_CLIENT && child == CHILDID_SELF) {
        renamed->push_back(window);
    }
}

// A screen reader keeps the object of the field it is on. As the table scrolls, the cell
// under it shows another row: the reader is told, and hears that row's name.
TEST_F(Form1Names, AnObjectKeptAcrossScrollingNamesTheRowItsCellShowsNow) {
    applyCount(40);
    // Out of the first row, where 确定 put the focus: a focused row keeps its cells.
    SetFocus(probe::find(form, "Text1"));
    HWND cell = probe::find(form, "Text2_0");
    IAccessible* object = probe::accessibleObject(cell);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(probe::accessibleName(object), "第1门课程名");
    std::vector<HWND> seen;
    renamed = &seen;
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &noteRenamed,
                        GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    pageDown(1);
    pump();
    UnhookWinEvent(hook);
    renamed = nullptr;
    const std::string now = probe::nameOf(cell);
    ASSERT_TRUE(now.starts_with("Text2_") && now != "Text2_0") << now;
    EXPECT_EQ(
        probe::accessibleName(object),
        forms::elementAccessibleName("第{}门课程名", forms::win32::indexOf(GetDlgCtrlID(cell))));
    EXPECT_NE(std::find(seen.begin(), seen.end(), cell), seen.end());
    object->Release();
}

// ---- The result announced -------------------------------------------------------------------

using forms::win32::detail::UiaFunctions;
using forms::win32::detail::uiaFunctions;

// The WinEvents of a window's own object, as a reader's hook gets them.
std::vector<std::pair<DWORD, HWND>>* winEvents = nullptr;
void CALLBACK noteWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                           DWORD) {
    if (winEvents != nullptr && object == OBJID_CLIENT && child == CHILDID_SELF) {
        winEvents->emplace_back(event, window);
    }
}

// UiaRaiseNotificationEvent, which Wine 8 lacks, as Windows 10 1709 has it.
struct Raised {
    bool provider;
    int kind;
    int processing;
    std::string text;
    std::string activity;
};
std::vector<Raised>* notifications = nullptr;
// The system's signature, whose provider is not const.
// cppcheck-suppress constParameter
HRESULT WINAPI raiseNotification(IRawElementProviderSimple* provider, int kind, int processing,
                                 BSTR text, BSTR activity) {
    if (notifications != nullptr) {
        notifications->push_back(
            {provider != nullptr, kind, processing, probe::narrow(text), probe::narrow(activity)});
    }
    return S_OK;
}

struct AnnounceCase : ws::NamedCase {
    // UIAutomationCore.dll's functions: both, as on Windows 10 1709 and later; no notification
    // (7, 8, 8.1, 10 before 1709, Wine 8); or no DLL at all.
    enum { Notification, NoNotification, NoUiAutomation } system;
};

class ResultAnnounced : public Form1Names, public testing::WithParamInterface<AnnounceCase> {
  protected:
    void SetUp() override {
        saved = uiaFunctions();
        UiaFunctions& functions = uiaFunctions();
        switch (GetParam().system) {
            case AnnounceCase::Notification:
                ASSERT_NE(functions.hostProviderFromHwnd, nullptr) << "UiaHostProviderFromHwnd";
                functions.raiseNotificationEvent = &raiseNotification;
                break;
            case AnnounceCase::NoNotification:
                functions.raiseNotificationEvent = nullptr;
                break;
            case AnnounceCase::NoUiAutomation:
                functions = UiaFunctions{};
                break;
        }
        Form1Names::SetUp();
    }
    void TearDown() override {
        Form1Names::TearDown();
        uiaFunctions() = saved;
    }
    UiaFunctions saved;
};

// A new result is a change of the label's name for every reader, a change of a live region for
// UI Automation's, and where the system raises them a notification to speak, once what is being
// spoken ends; the same result again, or none yet, says nothing.
TEST_P(ResultAnnounced, ToTheReadersOfEachSystem) {
    enterTwoCourses();
    press("Command3");
    setText("Text2_0", "85");
    SetFocus(probe::find(form, "Text2_0"));
    setText("Text2_1", "70");
    SetFocus(probe::find(form, "Text2_1"));
    HWND formula = probe::find(form, "Command4");
    SetFocus(formula);  // the score typed last is graded as the button takes the focus
    std::vector<std::pair<DWORD, HWND>> events;
    std::vector<Raised> raised;
    winEvents = &events;
    notifications = &raised;
    const HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_NAMECHANGE, forms::win32::detail::kLiveRegionChanged, nullptr, &noteWinEvent,
        GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    press("Command4");
    pump();
    const std::size_t first = raised.size();
    press("Command4");  // the same result again
    pump();
    UnhookWinEvent(hook);
    winEvents = nullptr;
    notifications = nullptr;

    HWND result = probe::find(form, "Label6");
    const std::string shown = probe::text(result);
    ASSERT_FALSE(shown.empty());
    const auto count = [&](DWORD event) {
        return std::count(events.begin(), events.end(), std::pair{event, result});
    };
    EXPECT_EQ(count(EVENT_OBJECT_NAMECHANGE), 1);
    EXPECT_EQ(count(forms::win32::detail::kLiveRegionChanged), 1);
    if (GetParam().system == AnnounceCase::Notification) {
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(first, 1u);
        EXPECT_TRUE(raised[0].provider);
        EXPECT_EQ(raised[0].kind, 2);        // NotificationKind_ActionCompleted
        EXPECT_EQ(raised[0].processing, 4);  // NotificationProcessing_CurrentThenMostRecent
        EXPECT_EQ(raised[0].text, shown);
        EXPECT_EQ(raised[0].activity, "weighted-score.status");
    } else {
        EXPECT_TRUE(raised.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Form1, ResultAnnounced,
    testing::Values(AnnounceCase{{"Windows10Since1709"}, AnnounceCase::Notification},
                    AnnounceCase{{"Windows8To10Before1709"}, AnnounceCase::NoNotification},
                    AnnounceCase{{"WithoutUiAutomation"}, AnnounceCase::NoUiAutomation}),
    ws::RowName{});

}  // namespace
