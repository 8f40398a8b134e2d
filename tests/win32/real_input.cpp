// SPDX-License-Identifier: MIT
#include "real_input.h"

#include "form_probe.h"
#include "utf16_win32.h"

namespace input {

// Builds INPUT records for keys, text and the mouse and hands each batch to SendInput in one call,
// so no other input lands between its events. The call returns before a window has handled them,
// so the Pump must run before their effect is checked. Pump::until alternates draining the
// thread's queue with testing the caller's condition.
void send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT keyInput(WORD key, bool up, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

void pressKey(WORD key, bool shift, DWORD flags) {
    std::vector<INPUT> inputs;
    if (shift) {
        inputs.push_back(keyInput(VK_SHIFT, false));
    }
    inputs.push_back(keyInput(key, false, flags));
    inputs.push_back(keyInput(key, true, flags));
    if (shift) {
        inputs.push_back(keyInput(VK_SHIFT, true));
    }
    send(inputs);
}

void typeText(const std::string& utf8) {
    std::vector<INPUT> inputs;
    // Goes by UTF-16 unit: a character beyond U+FFFF is sent as two surrogates, each with its own
    // down and up.
    for (wchar_t c : probe::widen(utf8)) {
        for (bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = static_cast<WORD>(c);
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    send(inputs);
}

INPUT mouseInput(DWORD flags, POINT at, DWORD data) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        // Absolute moves span 0 to 65535 across the primary screen: at width 1920, x = 1919 gives
        // 65535.
        input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    return input;
}

void moveMouse(POINT screen) {
    send({mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen)});
}

void Pump::drain() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            quitCode = message.wParam;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool Pump::until(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        drain();
        if (done()) {
            return true;
        }
        // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        if (GetTickCount() - start > milliseconds) {
            return false;
        }
        // Wakes after 10 ms even without input, so a condition no message announces is still
        // tested.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

}  // namespace input
