// SPDX-License-Identifier: MIT
// Start-up of Windows programs, each run many times: from CreateProcess until the program's
// first window is shown and its message loop waits for input (WaitForInputIdle), then the
// window is closed. Run under Wine or on Windows (see the README):
//
//   win32_startup_bench.exe PROGRAM.exe [PROGRAM.exe...]
//
// prints each program's median and fastest start in milliseconds.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 15;

struct Found {
    DWORD process;
    HWND window;
};

BOOL CALLBACK findWindow(HWND window, LPARAM into) {
    auto& found = *reinterpret_cast<Found*>(into);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == found.process && IsWindowVisible(window)) {
        found.window = window;
        return FALSE;
    }
    return TRUE;
}

double startOnce(const std::wstring& program) {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};
    LARGE_INTEGER shown{};
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + program + L"\"";
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return -1;
    }
    WaitForInputIdle(process.hProcess, 30000);
    Found found{process.dwProcessId, nullptr};
    while (found.window == nullptr) {  // shown by the time its loop waits, where it is quick
        EnumWindows(&findWindow, reinterpret_cast<LPARAM>(&found));
        if (found.window == nullptr) {
            Sleep(1);
        }
    }
    QueryPerformanceCounter(&shown);
    PostMessageW(found.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<double>(shown.QuadPart - start.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    for (int i = 1; i < argc; ++i) {
        std::vector<double> times;
        times.reserve(kRuns);
        startOnce(argv[i]);  // the first start also loads the system's DLLs from disk
        for (int run = 0; run < kRuns; ++run) {
            times.push_back(startOnce(argv[i]));
        }
        std::sort(times.begin(), times.end());
        std::wprintf(L"%ls: median %.1f ms, fastest %.1f ms over %d starts\n", argv[i],
                     times[times.size() / 2], times.front(), kRuns);
    }
    return 0;
}
