// SPDX-License-Identifier: MIT
// weighted-score for Windows: opens the window and runs until it is closed.
#include "accessible_names.h"
#include "forms_win32.h"
#include "main_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Screen readers reach the text boxes' names through COM, until the window has gone.
    const forms::win32::ComApartment apartment;
    Form1 window(forms::win32::makeForm(Form1::form()));
    window.show();
    return forms::win32::runMessageLoop();
}
