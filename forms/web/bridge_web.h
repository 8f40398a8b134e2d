// SPDX-License-Identifier: MIT
// What crosses between the page's two halves besides the forms layer's own enums: the
// structures the C++ half hands its JavaScript half, which reads them from the WebAssembly's
// memory, and the numbers the JavaScript half reports with. The JavaScript half knows these,
// and the enums of forms_runtime.h and native_form.h it uses, from bridge_web.js, which the
// build writes from the headers themselves (bridge_web_js.cpp), so that the halves cannot
// differ.
#pragma once

#include "twips.h"

namespace forms::web::bridge {

// Each structure is read whole by the function of the JavaScript half named for it (FormArgs
// by readFormArgs), as an object with the same fields; a structure within one is an object
// within it. Sizes and places are in CSS pixels; texts are UTF-8, and need only last the call.

// A font, its face by the number of forms::Face, or kFormFace for the form's own font.
inline constexpr int kFormFace = -1;
struct Font {
    int face = kFormFace;
    double points = 0;
    bool bold = false;
};

struct Size {
    int width = 0;
    int height = 0;
};

// The form: its title, the font-family lists that stand for the two faces, its client area
// and its interface font.
struct FormArgs {
    const char* title = "";
    const char* songFaces = "";
    const char* heiFaces = "";
    Size size;
    Font font;
};

// A layout of the form's arrangement for fingers, by its number (wsjs_finger_layout, in order,
// narrowest first): the least width of page it is for, its client area and the row table's.
struct LayoutArgs {
    int index = 0;
    int fromWidth = 0;
    Size size;
    PixelRect table;
};

// Where a control stands in a layout for fingers (wsjs_finger_place), a cell of the row table
// in all of them, its top and height then given as the row's: its edges, and the size of its
// type there (0: its own).
struct PlaceArgs {
    int id = 0;
    int layout = 0;
    PixelRect rect;
    double points = 0;
};

// A control, made by the function of its kind (wsjs_label, wsjs_text_box, wsjs_button): the
// id the JavaScript half knows it by, whether it is a cell of the row table and the name of
// the label that heads its column (empty: none), its left edge and width, its font, and for a
// label whether its caption can be selected, whether it shrinks to fit, whether it is the
// form's status and whether it keeps to one line cut by an ellipsis. What may change comes on
// its own: its top and height, its names, its text, its tooltip.
struct ControlArgs {
    int id = 0;
    bool inTable = false;
    const char* header = "";
    int left = 0;
    int width = 0;
    Font font;
    bool selectable = false;
    bool shrinkToFit = false;
    bool status = false;
    bool elide = false;
};

// The row table's area, by its edges, in the form's own arrangement; and for fingers the width
// and type of the cells whose text, shown whole, makes a row taller (0: none do).
struct TableArgs {
    PixelRect wide;
    int growsWidth = 0;
    double growsPoints = 0;
};

// What a control reports of the user (ws_web_report).
enum class Report { Changed, Focused, Clicked, Selected };

// What the form reports (ws_web_form_report): a mouse press in it (NativeHost::pressed), its
// row table's view scrolled or resized, the message box closed, and the window closed, once
// the handler that closed it has returned.
enum class FormReport { Pressed, Scrolled, MessageBoxClosed, Ended };

// The modifiers held with a key (ws_web_key), one bit each.
enum class Modifier { Shift = 1, Control = 2, Alt = 4, Meta = 8 };
constexpr bool held(int modifiers, Modifier modifier) {
    return (modifiers & static_cast<int>(modifier)) != 0;
}

}  // namespace forms::web::bridge
