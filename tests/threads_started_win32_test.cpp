// SPDX-License-Identifier: MIT
// A test program of the Windows build ends only once its threads have begun to run
// (threads_started_win32.cpp): this program runs itself again, and that run starts a thread held
// back until a while after its test has passed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

constexpr const wchar_t* kMarkerVariable = L"WS_THREADS_STARTED_MARKER";

DWORD WINAPI idle(LPVOID /*unused*/) {
    Sleep(INFINITE);
    return 0;
}

// Writes the marker, then lets the held-back thread start.
DWORD WINAPI resumeLater(LPVOID held) {
    Sleep(1000);
    wchar_t marker[MAX_PATH];
    if (GetEnvironmentVariableW(kMarkerVariable, marker, MAX_PATH) != 0) {
        CloseHandle(CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    }
    ResumeThread(static_cast<HANDLE>(held));
    return 0;
}

TEST(ProgramExit, WaitsUntilAThreadHeldBackHasStarted) {
    wchar_t folder[MAX_PATH];
    wchar_t marker[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
    ASSERT_NE(GetTempFileNameW(folder, L"ws", 0, marker), 0u);
    ASSERT_TRUE(DeleteFileW(marker));
    ASSERT_TRUE(SetEnvironmentVariableW(kMarkerVariable, marker));

    wchar_t self[MAX_PATH];
    ASSERT_NE(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command = std::wstring(L"\"") + self +
                           L"\" --gtest_also_run_disabled_tests"
                           L" --gtest_filter=ProgramExit.DISABLED_StartsAThreadHeldBack";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &child));
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);

    EXPECT_EQ(status, 0u);
    // Written before the held-back thread could start, so before the run could end.
    EXPECT_TRUE(DeleteFileW(marker)) << "the run ended before its thread had started";
}

// Run by the case above in a process of its own.
TEST(ProgramExit, DISABLED_StartsAThreadHeldBack) {
    HANDLE held = CreateThread(nullptr, 0, idle, nullptr, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(held, nullptr);
    HANDLE resumer = CreateThread(nullptr, 0, resumeLater, held, 0, nullptr);
    ASSERT_NE(resumer, nullptr);
    CloseHandle(resumer);
}

}  // namespace
