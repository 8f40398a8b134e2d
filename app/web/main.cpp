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
EM_JS(int, wsjs_kept_bound, (), { return wsKept.take().length * 3; });
EM_JS(int, wsjs_kept, (char* into, int size), {
    return new TextEncoder().encodeInto(wsKept.take(), HEAPU8.subarray(into, into + size)).written;
});
EM_JS(void, wsjs_keep, (), { wsKept.keep(_ws_web_keep); });
EM_JS(void, wsjs_store, (const char* record), { wsKept.store(UTF8ToString(record)); });
EM_JS(void, wsjs_forget, (), { wsKept.forget(); });
// clang-format on

namespace {

std::unique_ptr<Form1> window;

// In UTF-8, at most three bytes a UTF-16 unit. The browser's own encoder goes through the
// 400,000 characters of 32767 rows in a few milliseconds, where the runtime's took 15 or more.
std::string keptRecord() {
    const int bound = wsjs_kept_bound();
    std::string record(static_cast<std::size_t>(bound), '\0');
    record.resize(static_cast<std::size_t>(wsjs_kept(record.data(), bound)));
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
