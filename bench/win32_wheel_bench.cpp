// SPDX-License-Identifier: MIT
// One notch of the mouse wheel over the course table of the Windows program, with many rows:
// from the wheel message until the table has painted its new view, median over many notches (half
// of them down, half back up). Run under Wine or on Windows (see the README):
//
//   win32_wheel_bench.exe [ROWS]
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "forms_win32.h"
#include "main_window.h"

namespace {

void pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

BOOL CALLBACK countOne(HWND, LPARAM counted) {
    ++*reinterpret_cast<int*>(counted);
    return TRUE;
}

double now() {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER count{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    const int rows =
        argc > 1 ? std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10))) : 2000;
    auto made = forms::win32::makeForm(Form1::form());
    HWND form = forms::win32::windowOf(*made);
    Form1 window(std::move(made));
    window.show();
    pump();
    // The count typed and confirmed as a user would, through the controls' own messages.
    HWND text1 = GetDlgItem(form, forms::win32::controlId(1));
    HWND confirm = GetDlgItem(form, forms::win32::controlId(2));
    SetWindowTextW(text1, std::to_wstring(rows).c_str());
    SendMessageW(confirm, BM_CLICK, 0, 0);
    pump();
    HWND table = FindWindowExW(form, nullptr, L"WeightedScoreCourseTable", nullptr);
    RECT over{};
    GetWindowRect(table, &over);
    const LPARAM at = MAKELPARAM((over.left + over.right) / 2, (over.top + over.bottom) / 2);
    if (window.sheet().rows().size() != static_cast<std::size_t>(rows)) {
        std::printf("the count was not applied\n");
        return 1;
    }
    std::vector<double> times;
    int moved = 0;
    for (int notch = 0; notch < 200; ++notch) {
        const short delta = notch % 100 < 50 ? -WHEEL_DELTA : WHEEL_DELTA;
        const double start = now();
        const int before = GetScrollPos(table, SB_VERT);
        SendMessageW(table, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), at);
        UpdateWindow(table);
        GdiFlush();
        times.push_back(now() - start);
        moved += GetScrollPos(table, SB_VERT) != before ? 1 : 0;
        pump();
    }
    std::sort(times.begin(), times.end());
    int windows = 0;
    EnumChildWindows(form, &countOne, reinterpret_cast<LPARAM>(&windows));
    std::printf(
        "%d rows: a wheel notch takes %.2f ms (median), %.2f ms (slowest) over %zu notches, "
        "%d of which scrolled; the form has %d windows\n",
        rows, times[times.size() / 2], times.back(), times.size(), moved, windows);
    return 0;
}
