// SPDX-License-Identifier: MIT
// A course count applied in the Windows program: from the click on 确定 until the window has
// painted the new rows, the first time (as a user meets it, half a second after the window
// showed) and the median and slowest over several runs in one process, each from a table of
// one row. Run under Wine or on Windows (see the README):
//
//   win32_apply_bench.exe [ROWS]
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "forms_win32.h"
#include "main_window.h"

namespace {

constexpr int kRuns = 9;

void pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// What the window does while it waits for the user, timers included.
void idle(DWORD milliseconds) {
    const ULONGLONG until = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        pump();
    }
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
        argc > 1 ? std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10))) : 32767;
    auto made = forms::win32::makeForm(Form1::form());
    HWND form = forms::win32::windowOf(*made);
    Form1 window(std::move(made));
    window.show();
    idle(500);  // no one types a count faster
    // The count typed and confirmed as a user would, through the controls' own messages.
    HWND text1 = GetDlgItem(form, forms::win32::controlId(1));
    HWND confirm = GetDlgItem(form, forms::win32::controlId(2));
    auto apply = [&](int count) {
        SetWindowTextW(text1, std::to_wstring(count).c_str());
        pump();
        const double start = now();
        SendMessageW(confirm, BM_CLICK, 0, 0);
        UpdateWindow(form);
        GdiFlush();
        const double took = now() - start;
        pump();
        return took;
    };
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        if (run > 0) {
            apply(1);
        }
        times.push_back(apply(rows));
        if (window.sheet().rows().size() != static_cast<std::size_t>(rows)) {
            std::printf("the count was not applied\n");
            return 1;
        }
    }
    const double first = times.front();
    std::sort(times.begin(), times.end());
    std::printf(
        "%d rows applied in %.1f ms the first time; %.1f ms (median), %.1f ms (slowest) "
        "over %d runs\n",
        rows, first, times[times.size() / 2], times.back(), kRuns);
    return 0;
}
