// SPDX-License-Identifier: MIT
// Keys, typing and the mouse for the in-process tests, sent through SendInput as a user's
// would come: to the window with the focus, or under the pointer, never to a chosen window;
// and the loop that runs the window's answer to them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace input {

void send(std::vector<INPUT> inputs);

INPUT keyInput(WORD key, bool up, DWORD flags = 0);
// Down and up, with Shift held around it when `shift`.
void pressKey(WORD key, bool shift = false, DWORD flags = 0);
// Each character as itself, not as the key that would make it on some layout.
void typeText(const std::string& utf8);

// `at` in screen pixels, for an absolute move.
INPUT mouseInput(DWORD flags, POINT at = {}, DWORD data = 0);
void moveMouse(POINT screen);

// Runs the window's messages until `done` holds or `milliseconds` have passed. WM_QUIT is kept
// for the test rather than ending anything.
struct Pump {
    bool quit = false;
    WPARAM quitCode = 0;

    bool until(const std::function<bool()>& done, DWORD milliseconds = 5000);
    // What is queued now, without waiting for more.
    void drain();
    // What is queued now, and what it sets off.
    void settle() {
        until([] { return false; }, 150);
    }
};

}  // namespace input
