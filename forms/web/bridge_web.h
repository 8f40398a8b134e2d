// SPDX-License-Identifier: MIT
// What crosses between the page's two halves besides the forms layer's own enums: the
// structures the C++ half hands its JavaScript half, which reads them from the WebAssembly's
// memory, and the numbers the JavaScript half reports with. The JavaScript half knows these,
// and the enums of forms_runtime.h and native_form.h it uses, from bridge_web.js, which the
// build writes from the headers themselves (bridge_web_js.cpp), so that the halves cannot
// differ.
#pragma once

namespace forms::web::bridge {

// What a control reports of the user (ws_web_report).
enum class Report { Changed, Focused, Clicked, Selected };

// The modifiers held with a key (ws_web_key), one bit each.
enum class Modifier { Shift = 1, Control = 2, Alt = 4, Meta = 8 };
constexpr bool held(int modifiers, Modifier modifier) {
    return (modifiers & static_cast<int>(modifier)) != 0;
}

}  // namespace forms::web::bridge
