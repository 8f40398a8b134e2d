// SPDX-License-Identifier: MIT
// A label of the Win32 forms layer: a STATIC control the form draws itself (owner-drawn), its
// caption set in lines by caption_lines.h. A selectable one is selected with the mouse and
// copied from its menu; one that shrinks to fit is drawn at the largest size its caption fits;
// one that elides keeps to one line, cut by an ellipsis, with a tool in the form's tooltip.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "announce_win32.h"
#include "caption_lines.h"
#include "control_win32.h"
#include "utf16_win32.h"

namespace forms::win32::detail {

class Win32Label final : public Native {
  public:
    Win32Label(Win32Form& form, const ControlSpec& settings, int id, const std::wstring& text);
    ~Win32Label() override;
    Win32Label(const Win32Label&) = delete;
    Win32Label& operator=(const Win32Label&) = delete;
    void setSelectable() { selectable_ = true; }
    void setShrinkToFit(const FontSpec& largest) { largest_ = largest; }
    // The form's status: a screen reader is told of each new caption from now on.
    void setStatus() { liveRegion_ = std::make_unique<LiveRegion>(hwnd_); }

    void setText(const std::string& caption) override { setWideCaption(widen(caption)); }
    void setToolTip(const std::string& text) override;

    void setWideCaption(std::wstring caption);
    void draw(const DRAWITEMSTRUCT& item) override;
    void dpiChanged() override;
    std::string selectedText() const override { return narrow(selectedWideText()); }
    void clearSelection() override;

  protected:
    LRESULT filter(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

  private:
    void fitFont();
    void setLinesNow();
    std::size_t characterAt(POINT point) const;
    std::wstring selectedWideText() const;
    void contextMenu(POINT screen);
    TOOLINFOW tool() const;

    std::wstring caption_;
    std::vector<Glyph> glyphs_;
    HFONT shownFont_ = nullptr;
    double points_ = 9;
    bool selectable_ = false;
    bool elide_ = false;
    std::optional<FontSpec> largest_;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    std::unique_ptr<LiveRegion> liveRegion_;  // goes before the window
};

}  // namespace forms::win32::detail
