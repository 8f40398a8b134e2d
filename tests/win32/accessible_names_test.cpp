// SPDX-License-Identifier: MIT
// The names a screen reader hears for Form1's text boxes, read as one reads them: the
// control's client object through AccessibleObjectFromWindow. The table's cells are bound to
// other rows as it scrolls, and their names go with the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "accessible_names.h"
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
    // The count typed and 确定 clicked, as assistive technology would do it.
    void applyCount(int rows) {
        const std::wstring count = std::to_wstring(rows);
        SendMessageW(probe::find(form, "Text1"), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(count.c_str()));
        HWND confirm = probe::find(form, "command1");
        SendMessageW(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(confirm), BN_CLICKED),
                     reinterpret_cast<LPARAM>(confirm));
        ASSERT_EQ(program->sheet().rows().size(), static_cast<std::size_t>(rows));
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

}  // namespace
