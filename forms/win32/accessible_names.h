// SPDX-License-Identifier: MIT
// The names that screen readers announce for the form's text boxes, and the descriptions they
// read after them. An EDIT's own accessibility object names it after the STATIC before it in
// the window order, which here is another field's caption or nothing. A text box given a name
// here answers WM_GETOBJECT, from its subclass procedure, with that object under its own name
// and description instead: for Microsoft Active Accessibility, and for UI Automation, which
// reads a control's MSAA object where the control serves one.
//
// The objects cross to a screen reader's process through COM: the thread that runs the
// form's windows lives in a single-threaded apartment (ComApartment) for as long as they do.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace forms::win32 {

// COM on this thread, in a single-threaded apartment, for the object's life; nothing where
// the thread already is in another apartment.
class ComApartment {
  public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool initialised_ = false;
};

namespace detail {

// The name and description of one control, which the control's subclass procedure serves on
// WM_GETOBJECT.
class AccessibleName {
  public:
    // Names (describes) `control` from now on; an empty one leaves it the system's own. A
    // screen reader holding the control's object hears the new one the next time it asks, and
    // is told of the change.
    void set(HWND control, std::wstring_view name);
    void setDescription(HWND control, std::wstring_view description);
    // The answer to the control's WM_GETOBJECT, or nothing where the system's object answers.
    std::optional<LRESULT> answer(HWND control, WPARAM wParam, LPARAM lParam) const;

    struct Texts {
        std::wstring name;
        std::wstring description;
    };

  private:
    // Shared with the objects handed out, which a screen reader may keep past the control.
    std::shared_ptr<Texts> texts_;
};

}  // namespace detail
}  // namespace forms::win32
