// SPDX-License-Identifier: MIT
// weighted-score for Windows: opens the window and runs until it is closed.
#include "forms_win32.h"
#include "main_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    Form1 window(forms::win32::makeForm(Form1::form()));
    window.show();
    return forms::win32::runMessageLoop();
}
