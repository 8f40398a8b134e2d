// SPDX-License-Identifier: MIT
// Writes bridge_web.js, the JavaScript half's copy of what crosses between the page's two
// halves (bridge_web.h): each number a constant, named as the JavaScript uses it. Built for
// WebAssembly from the page's own headers and run by the build, under node, before the page
// is linked; a name the headers no longer have fails its compilation.
//
//   bridge_web_js OUTPUT.js
#include <cstdio>

#include "bridge_web.h"
#include "forms_runtime.h"
#include "native_form.h"

namespace {

using forms::web::bridge::Modifier;
using forms::web::bridge::Report;
using Key = forms::KeyPress::Name;

template <typename Enum>
void constant(std::FILE* out, const char* name, Enum value) {
    std::fprintf(out, "var %s = %d;\n", name, static_cast<int>(value));
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* out = argc == 2 ? std::fopen(argv[1], "w") : nullptr;
    if (out == nullptr) {
        std::fputs("usage: bridge_web_js OUTPUT.js\n", stderr);
        return 1;
    }
    std::fputs(
        "// The numbers the page's JavaScript half shares with its C++ half, written by the\n"
        "// build from the C++ headers (forms/web/bridge_web_js.cpp).\n",
        out);
    constant(out, "KIND_LABEL", forms::Kind::Label);
    constant(out, "KIND_TEXT_BOX", forms::Kind::TextBox);
    constant(out, "KIND_BUTTON", forms::Kind::Button);
    constant(out, "FACE_SONG", forms::Face::Song);
    constant(out, "FACE_HEI", forms::Face::Hei);
    constant(out, "MESSAGE_BOX_PLAIN", forms::MessageBoxStyle::Plain);
    constant(out, "MESSAGE_BOX_CRITICAL", forms::MessageBoxStyle::Critical);
    constant(out, "REPORT_CHANGED", Report::Changed);
    constant(out, "REPORT_FOCUSED", Report::Focused);
    constant(out, "REPORT_CLICKED", Report::Clicked);
    constant(out, "REPORT_SELECTED", Report::Selected);
    constant(out, "KEY_TAB", Key::Tab);
    constant(out, "KEY_PAGE_UP", Key::PageUp);
    constant(out, "KEY_PAGE_DOWN", Key::PageDown);
    constant(out, "KEY_C", Key::C);
    constant(out, "KEY_INSERT", Key::Insert);
    constant(out, "KEY_OTHER", Key::Other);
    constant(out, "MODIFIER_SHIFT", Modifier::Shift);
    constant(out, "MODIFIER_CONTROL", Modifier::Control);
    constant(out, "MODIFIER_ALT", Modifier::Alt);
    constant(out, "MODIFIER_META", Modifier::Meta);
    return std::fclose(out) == 0 ? 0 : 1;
}
