// SPDX-License-Identifier: MIT
// The native side of the forms layer in a browser: a form is a block of DOM elements in the
// page, its row table a scrolling <div>, its controls <input>, <div> and <button> elements
// placed at their twips (in the form's narrow arrangement for fingers, and on a page narrower
// than the form), its message box a modal <dialog>. The form's rules and the row table are the
// form core's (form_core.h); the DOM work is the JavaScript half beside this file (*_web.js, a
// file for each piece, linked into the module's .js ahead of the compiled code), which reports
// what the user did, and the arrangement that stands, back here. What crosses between the
// halves is bridge_web.h's.
#pragma once

#include <functional>
#include <memory>

#include "forms_runtime.h"
#include "twips.h"

namespace forms::web {

// 96 CSS pixels an inch, 15 twips a pixel; the browser's zoom does the rest.
inline constexpr double kPixelsPerInch = 96;
inline constexpr double kTwipsPerPixel = kTwipsPerInch / kPixelsPerInch;

// The form in the page's element of id "ws-root". Once the form has been closed and its
// handler has returned, `closed` runs, from a task of its own, where the program destroys it;
// the page then says that the tool has ended.
std::unique_ptr<Form> makeForm(const FormSpec& settings, std::function<void()> closed);

}  // namespace forms::web
