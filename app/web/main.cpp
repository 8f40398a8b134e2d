// SPDX-License-Identifier: MIT
// weighted-score in a browser: opens the window in the page, whose events run it from then on.
// Where the tab loads again after a reload or a discard, the window comes back as the tab kept
// it (kept_sheet.js, its JavaScript half); 退出 forgets it.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "forms_web.h"
#include "main_window.h"

// clang-format off
EM_JS(int, wsjs_kept_size, (), { return lengthBytesUTF8(wsKept.take()); });
EM_JS(void, wsjs_kept, (char* into, int size), { stringToUTF8(wsKept.take(), into, size); });
EM_JS(void, wsjs_keep, (), { wsKept.keep(_ws_web_keep); });
EM_JS(void, wsjs_store, (const char* record), { wsKept.store(UTF8ToString(record)); });
EM_JS(void, wsjs_forget, (), { wsKept.forget(); });
// clang-format on

namespace {

std::unique_ptr<Form1> window;

std::string keptRecord() {
    const int size = wsjs_kept_size();
    std::string record(static_cast<std::size_t>(size), '\0');
    wsjs_kept(record.data(), size + 1);
    return record;
}

}  // namespace

int main() {
    // main returns at once and the runtime stays for the page's events; 退出 ends the window.
    window = std::make_unique<Form1>(forms::web::makeForm(Form1::form(), [] {
        wsjs_forget();
        window.reset();
    }));
    window->show();
    // A record that does not restore leaves the window as it starts, and is written over.
    if (const std::string record = keptRecord(); !record.empty()) {
        window->restore(record);
    }
    wsjs_keep();
    return 0;
}

// Called by the JavaScript half whenever the record is to be written.
extern "C" EMSCRIPTEN_KEEPALIVE void ws_web_keep() {
    if (window != nullptr) {
        wsjs_store(window->record().c_str());
    }
}
