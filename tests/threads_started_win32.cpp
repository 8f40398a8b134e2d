// SPDX-License-Identifier: MIT
// Compiled into each test program of the Windows build, GoogleTest's and the user session's
// reader: the program ends only once every thread it has started has begun to run.
//
// Under Wine a process that exits while one of its threads is still starting can die of a
// segmentation fault, after its tests have passed: the exit stops the thread before Wine has
// set it up, and the handler of that stop faults. GoogleTest starts such threads on Windows, a
// watcher of each thread that first takes one of its thread-local values, as a SCOPED_TRACE
// does, often in a test's last lines.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

namespace {

// Threads that have begun to run and not yet ended. The system calls the program's TLS
// callbacks in a new thread before its start routine, once the thread is set up.
volatile LONG running = 0;

void NTAPI onThread(PVOID /*module*/, DWORD reason, PVOID /*reserved*/) {
    if (reason == DLL_THREAD_ATTACH) {
        InterlockedIncrement(&running);
    } else if (reason == DLL_THREAD_DETACH) {
        InterlockedDecrement(&running);
    }
}

// The program's threads besides the calling one, started or not.
LONG otherThreads() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    LONG count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId() &&
            entry.th32ThreadID != GetCurrentThreadId()) {
            ++count;
        }
    }
    CloseHandle(snapshot);
    return count;
}

// Destroyed as the program exits, after main has returned, before the process ends.
struct WaitAtExit {
    WaitAtExit() = default;
    WaitAtExit(const WaitAtExit&) = delete;
    WaitAtExit& operator=(const WaitAtExit&) = delete;
    ~WaitAtExit() {
        while (otherThreads() > running) {
            Sleep(1);
        }
    }
} waitAtExit;

}  // namespace

// Between the C runtime's first and last TLS callbacks, .CRT$XLA and .CRT$XLZ.
extern "C" __attribute__((section(".CRT$XLY"), used)) const PIMAGE_TLS_CALLBACK ws_thread_started =
    onThread;
