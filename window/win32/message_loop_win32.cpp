// SPDX-License-Identifier: MIT
// The program's message loop, in a file of its own: the start-up benchmark's static form runs
// it too, and links it without the rest of the forms layer.
#include <windows.h>

#include "forms_win32.h"

namespace forms::win32 {

int runMessageLoop() {
    MSG message{};
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; either ends the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace forms::win32
