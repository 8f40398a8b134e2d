// SPDX-License-Identifier: MIT
// The form of the Win32 forms layer (Win32Form): its top-level window and the procedure that
// answers it, the controls it makes and the row table's view, the message box, the focus
// kept while it is inactive, and a change of DPI. makeForm() of forms_win32.h makes one.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clipboard_win32.h"
#include "control_win32.h"
#include "fonts_win32.h"
#include "forms_runtime.h"
#include "native_form.h"
#include "row_table_win32.h"
#include "utf16_win32.h"

namespace forms::win32::detail {

class Win32Form final : public NativeForm {
  public:
    explicit Win32Form(const FormSpec& settings);
    ~Win32Form() override;
    Win32Form(const Win32Form&) = delete;
    Win32Form& operator=(const Win32Form&) = delete;

    std::unique_ptr<NativeControl> makeControl(const ControlSpec& settings, std::size_t order,
                                               const NativeEvents& events) override;
    TableView& makeTableView() override;
    void beginRowChanges() override { tableWindow_->beginChanges(); }
    void endRowChanges() override { tableWindow_->endChanges(); }
    void showMessageBox(const std::string& text, MessageBoxStyle style,
                        const std::string& title) override;
    void show() override;
    void close() override;

    HWND hwnd() const { return hwnd_; }
    UINT dpi() const { return dpi_; }
    HFONT font(const std::optional<FontSpec>& settings) {
        return fonts_.get(settings.value_or(settings_.font), dpi_);
    }
    const FontSpec& defaultFont() const { return settings_.font; }
    HWND parentFor(const ControlSpec& settings) const {
        return settings.inTable ? tableWindow_->canvas() : hwnd_;
    }
    const TableWindow* table() const { return tableWindow_.get(); }
    // The form's tooltip, which shows the tools of its labels; made with the first.
    HWND toolTips();

    void copyToClipboard(const std::string& text) override { putOnClipboard(hwnd_, widen(text)); }

    // What the controls ask of the form. A key that went down (WM_KEYDOWN's virtual key): true
    // where the core took it. Ctrl+C comes as a key and then as its character, which is what
    // the text box copies on: the character goes where the key went.
    bool key(WPARAM virtualKey);
    bool copyCharacter() { return std::exchange(copyCharacterTaken_, false); }
    void pressed() const { host().pressed(); }
    bool wheel(POINT screen, int delta);
    void gotFocus(const Native& control) { keptFocus_ = control.hwnd(); }
    void focus(HWND control);
    void registerNative(Native* control) { natives_.push_back(control); }
    void forgetNative(Native* control) {
        natives_.erase(std::find(natives_.rbegin(), natives_.rend(), control).base() - 1);
    }

  private:
    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void dpiChanged(UINT dpi, const RECT& suggested);
    // The window's size around the layout's client area at its DPI.
    SIZE layoutFrame() const;

    FormSpec settings_;
    Fonts fonts_;  // outlives every control that uses them
    HWND hwnd_ = nullptr;
    UINT dpi_ = 96;
    std::unique_ptr<TableWindow> tableWindow_;
    std::vector<Native*> natives_;  // every control made, for a change of DPI
    HWND toolTips_ = nullptr;       // owned by the form's window, and destroyed with it
    // The control that had the focus when the form was last active, which gets it back.
    HWND keptFocus_ = nullptr;
    bool copyCharacterTaken_ = false;
    bool tearingDown_ = false;
};

}  // namespace forms::win32::detail
