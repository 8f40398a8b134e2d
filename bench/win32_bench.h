// SPDX-License-Identifier: MIT
// What the Windows benchmarks share: the program's window, driven through its controls' own
// messages; running its messages, waiting as a user would; a clock in milliseconds.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>

#include "forms_win32.h"
#include "main_window.h"

namespace bench {

// What is queued now.
inline void pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// What the window does while it waits for the user, timers included.
inline void idle(DWORD milliseconds) {
    const ULONGLONG until = GetTickCount64() + milliseconds;
    for (ULONGLONG tick = GetTickCount64(); tick < until; tick = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - tick), QS_ALLINPUT);
        pump();
    }
}

inline double now() {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER count{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The row count a benchmark is asked for, or `otherwise`.
inline int rowsAsked(int argc, wchar_t* argv[], int otherwise) {
    return argc > 1 ? std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10))) : otherwise;
}

// Form1 shown, half a second after it showed: no user types a count, or turns the wheel,
// any sooner.
class Program {
  public:
    Program() : Program(forms::win32::makeForm(Form1::form())) {}

    HWND form() const { return form_; }
    const Form1& window() const { return window_; }
    // What a user types into 课程数.
    void typeCount(int count) const {
        SetWindowTextW(GetDlgItem(form_, forms::win32::controlId(1)),
                       std::to_wstring(count).c_str());
    }
    // 确定 clicked; returns once its handler has.
    void confirm() const {
        SendMessageW(GetDlgItem(form_, forms::win32::controlId(2)), BM_CLICK, 0, 0);
    }

  private:
    explicit Program(std::unique_ptr<forms::Form> made)
        : form_(forms::win32::windowOf(*made)), window_(std::move(made)) {
        window_.show();
        idle(500);
    }

    HWND form_;
    Form1 window_;
};

}  // namespace bench
