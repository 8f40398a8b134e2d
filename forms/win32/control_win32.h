// SPDX-License-Identifier: MIT
// What every native control of the Win32 forms layer shares (Native), with the keys, wheel
// turns and presses it hands on to the form. Each kind of control is a file of its own:
// text_box_win32.h, label_win32.h, button_win32.h, and in the row table table_cell_win32.h.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

#include "forms_runtime.h"
#include "native_form.h"

namespace forms::win32::detail {

class Win32Form;

// One native control: its window, its place in twips and its font. The form reaches it from
// the window through GWLP_USERDATA; its own messages pass through filter() first. Outside the
// row table it is what the core writes to; in it, a Win32Cell stands between.
class Native : public NativeControl {
  public:
    Native(Win32Form& form, const ControlSpec& settings, const wchar_t* windowClass, DWORD style,
           DWORD exStyle, int id, const std::wstring& text);
    ~Native() override;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    void reportTo(const NativeEvents* events) { events_ = events; }
    HWND hwnd() const { return hwnd_; }
    const TwipsRect& place() const { return twips_; }
    const std::optional<FontSpec>& fontSpec() const { return font_; }
    void placeAt(const TwipsRect& rect);
    void moveTop(float top);
    void show(bool shown) { ShowWindow(hwnd_, shown ? SW_SHOWNA : SW_HIDE); }
    // The form's DPI changed: new pixels and a font made for them.
    virtual void dpiChanged();

    virtual void command(WORD) {}
    virtual void draw(const DRAWITEMSTRUCT&) {}
    virtual bool isTextBox() const { return false; }

    // What the core writes, where the kind of control has nothing of its own to do.
    void setTop(float top) override { moveTop(top); }
    void setShown(bool shown) override { show(shown); }
    void setEnabled(bool enabled) override { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
    void setReadOnly(bool) override {}
    void setNames(std::optional<std::size_t>, const std::string&, const std::string&) override {}
    void setFocus(FocusBy how) override;
    bool canTakeFocus() const override;
    std::string selectedText() const override { return {}; }
    void clearSelection() override {}

    static Native* of(HWND window);

  protected:
    // A message for the control; `handled` set where the control's own procedure must not
    // see it.
    virtual LRESULT filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void applyFont();

    Win32Form& form_;
    HWND hwnd_ = nullptr;
    const NativeEvents* events_ = nullptr;

  private:
    static LRESULT CALLBACK subclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    TwipsRect twips_;
    bool inTable_ = false;
    std::optional<FontSpec> font_;
};

}  // namespace forms::win32::detail
