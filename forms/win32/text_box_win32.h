// SPDX-License-Identifier: MIT
// A text box of the Win32 forms layer: the system's EDIT control, single-line, whose typing,
// selection, keys and accessible name it reports to the core.
#pragma once

#include <string>
#include <string_view>

#include "accessible_names.h"
#include "control_win32.h"

namespace forms::win32::detail {

class Win32TextBox final : public Native {
  public:
    Win32TextBox(Win32Form& form, const ControlSpec& settings, int id, const std::wstring& text);
    bool readOnly() const { return (GetWindowLongW(hwnd_, GWL_STYLE) & ES_READONLY) != 0; }
    std::wstring wideText() const;
    void setAccessibleName(std::wstring_view name) { accessibleName_.set(hwnd_, name); }
    void setAccessibleDescription(std::wstring_view description) {
        accessibleName_.setDescription(hwnd_, description);
    }

    void setText(const std::string& text) override;
    void setReadOnly(bool readOnly) override;
    void setFocus(FocusBy how) override;
    std::string selectedText() const override;
    void clearSelection() override { SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(-1), 0); }

    void command(WORD code) override;
    bool isTextBox() const override { return true; }

  protected:
    LRESULT filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

  private:
    LRESULT watchSelection(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    bool writing_ = false;  // the window's own write, not to be reported
    AccessibleName accessibleName_;
};

}  // namespace forms::win32::detail
