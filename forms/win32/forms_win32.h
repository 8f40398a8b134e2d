// SPDX-License-Identifier: MIT
// The forms layer on the plain Windows API: a form is a top-level window, its controls the
// system's EDIT, STATIC (drawn by the form) and BUTTON controls, its row table the shared
// one of row_table.h in a child window that scrolls (row_table_win32.h). Texts cross the API
// as UTF-16 and are UTF-8 everywhere else.
//
// What is here beyond makeForm() serves the program's start and the tests: the window behind
// a form, the ids by which its controls can be found from inside or outside the program, the
// faces the layout's fonts resolved to, and the message loop.
//
// Inside, a file for each piece: the form (form_window_win32.h) and its message loop, what every
// control shares (control_win32.h), the text box, the label with the setting of its lines
// (caption_lines.h), the button, the row table's view and cells, faces and fonts.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>

#include "forms_runtime.h"
#include "message_loop_win32.h"
#include "row_table.h"

namespace forms::win32 {

std::unique_ptr<Form> makeForm(const FormSpec& settings);
// The top-level window of a form made by makeForm().
HWND windowOf(Form& form);
// The row table of a form made by makeForm(), once it has one: its records, for tests.
RowTable* tableOf(Form& form);

// A control's id (GetDlgCtrlID): 100 + `order`, the place in which it was added to its form
// (element 0 for an array), plus 256 × the element's `index`; a spare control of the row
// table has none (0). It names a control to the tests and to a reader from outside, never to
// the form: WM_COMMAND carries only an id's low word, which repeats every 256 rows, so the form
// knows the control a notification comes from by its window.
constexpr int controlId(std::size_t order, std::size_t index = 0) {
    return static_cast<int>(100 + order + 256 * index);
}
constexpr std::size_t orderOf(int id) {
    return static_cast<std::size_t>(id % 256 - 100);
}
constexpr std::size_t indexOf(int id) {
    return static_cast<std::size_t>(id / 256);
}

// The face a layout face resolves to: "宋体" and "黑体" where installed (also by the
// system's font replacements), otherwise the nearest installed simplified-Chinese Song or
// Hei face.
const std::wstring& faceName(Face face);

}  // namespace forms::win32
