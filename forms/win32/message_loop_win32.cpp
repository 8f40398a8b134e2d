// SPDX-License-Identifier: MIT
#include "message_loop_win32.h"

#include <windows.h>

namespace forms::win32 {

// Pumps the calling thread's messages until GetMessageW returns 0 for WM_QUIT, whose wParam
// becomes the exit code.
int runMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace forms::win32
