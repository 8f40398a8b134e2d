// SPDX-License-Identifier: MIT
// A button of the Win32 forms layer: the system's BUTTON control, clicked by the mouse, and
// by Space or Enter while it has the focus.
#pragma once

#include <string>

#include "control_win32.h"
#include "utf16_win32.h"

namespace forms::win32::detail {

class Win32Button final : public Native {
  public:
    Win32Button(Win32Form& form, const ControlSpec& settings, int id);

    void setText(const std::string& text) override { SetWindowTextW(hwnd_, widen(text).c_str()); }

    void command(WORD code) override;

  protected:
    LRESULT filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};

}  // namespace forms::win32::detail
