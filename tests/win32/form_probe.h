// SPDX-License-Identifier: MIT
// Finds and reads Form1's controls from their windows alone, as anything outside the program
// can: by the ids the Win32 forms layer gives them (forms_win32.h) and the names of Form1's
// layout. The in-process tests and the reader of a user's session both use it.
#pragma once

#include <oleacc.h>
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "utf16_win32.h"

namespace probe {

// One control of the form: "Text2_3" for an element, "Text1" otherwise.
struct Found {
    HWND window = nullptr;
    std::string name;
};

// Every control of the form, in the order of its windows.
std::vector<Found> controls(HWND form);
// The window of `name` (an element as "Text2_3"), or null.
HWND find(HWND form, const std::string& name);
std::string nameOf(HWND control);

std::string text(HWND window);
// The forms layer's own conversions between UTF-8 and the API's UTF-16.
using forms::win32::detail::narrow;
using forms::win32::detail::widen;

// The name a screen reader hears for a control: its client object's, through
// AccessibleObjectFromWindow, from inside the program or from another one (COM initialised on
// the calling thread). The object is null, and the names are in parentheses, where there is
// none.
IAccessible* accessibleObject(HWND control);
std::string accessibleName(IAccessible* object);
std::string accessibleName(HWND control);
// What it reads after the name, the same way; empty where there is none.
std::string accessibleDescription(HWND control);
// What a screen reader meets inside a window, in the order it meets them: the names of its
// client object's children, each child window's as accessibleName() reads it.
std::vector<std::string> accessibleChildren(HWND window);

// The form's place on the screen: the control's rectangle in the form's client pixels.
RECT placeInForm(HWND form, HWND control);

// The course table's scrolling view, the canvas in it that holds the rows' controls, and how
// far it is scrolled in its scroll bar's units.
HWND tableOf(HWND form);
HWND canvasOf(HWND form);
int scrolledBy(HWND table);

}  // namespace probe
