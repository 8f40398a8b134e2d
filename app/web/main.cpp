// SPDX-License-Identifier: MIT
// weighted-score in a browser: opens the window in the page, whose events run it from then on.
#include <memory>

#include "forms_web.h"
#include "main_window.h"

namespace {

std::unique_ptr<Form1> window;

}  // namespace

int main() {
    // main returns at once and the runtime stays for the page's events; 退出 ends the window.
    window = std::make_unique<Form1>(forms::web::makeForm(Form1::form(), [] { window.reset(); }));
    window->show();
    return 0;
}
