// SPDX-License-Identifier: MIT
// One notch of the mouse wheel over the course table of the Windows program, with many rows:
// from the wheel message until the table has painted its new view, median and slowest over the
// notches that scrolled, of 200 (half of them down, half back up). Then Tab from the first
// field on, field by field and so row by row, 100 times: from the key until the table has
// painted. Run under Wine or on Windows (see the README):
//
//   win32_wheel_bench.exe [ROWS]
#include <algorithm>
#include <cstdio>
#include <vector>

#include "main_window.h"
#include "win32_bench.h"

namespace {

using bench::now;
using bench::pump;

BOOL CALLBACK countOne(HWND, LPARAM counted) {
    ++*reinterpret_cast<int*>(counted);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    const int rows = bench::rowsAsked(argc, argv, 2000);
    const bench::Program program;
    const HWND form = program.form();
    program.typeCount(rows);
    program.confirm();
    pump();
    HWND table = FindWindowExW(form, nullptr, L"WeightedScoreRowTable", nullptr);
    RECT over{};
    GetWindowRect(table, &over);
    const LPARAM at = MAKELPARAM((over.left + over.right) / 2, (over.top + over.bottom) / 2);
    if (program.window().sheet().rows().size() != static_cast<std::size_t>(rows)) {
        std::printf("the count was not applied\n");
        return 1;
    }
    std::vector<double> times;
    for (int notch = 0; notch < 200; ++notch) {
        const short delta = notch % 100 < 50 ? -WHEEL_DELTA : WHEEL_DELTA;
        const double start = now();
        const int before = GetScrollPos(table, SB_VERT);
        SendMessageW(table, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), at);
        UpdateWindow(table);
        GdiFlush();
        if (GetScrollPos(table, SB_VERT) != before) {
            times.push_back(now() - start);
        }
        pump();
    }
    std::sort(times.begin(), times.end());

    SendMessageW(table, WM_VSCROLL, SB_TOP, 0);
    pump();
    // Text2_0: the sixth control added, on the canvas that holds the rows.
    SetFocus(GetDlgItem(FindWindowExW(table, nullptr, L"WeightedScoreRowCanvas", nullptr),
                        forms::win32::controlId(5)));
    pump();
    std::vector<double> tabs;
    for (int tab = 0; tab < 100; ++tab) {
        const double start = now();
        SendMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
        UpdateWindow(table);
        GdiFlush();
        tabs.push_back(now() - start);
        pump();
    }
    std::sort(tabs.begin(), tabs.end());
    int windows = 0;
    EnumChildWindows(form, &countOne, reinterpret_cast<LPARAM>(&windows));
    if (times.empty()) {
        std::printf("%d rows: no notch scrolled the table\n", rows);
        return 1;
    }
    std::printf(
        "%d rows: a wheel notch that scrolls takes %.2f ms (median), %.2f ms (slowest) over "
        "%zu notches; Tab to the next field %.2f ms (median), %.2f ms (slowest); the form has "
        "%d windows\n",
        rows, times[times.size() / 2], times.back(), times.size(), tabs[tabs.size() / 2],
        tabs.back(), windows);
    return 0;
}
