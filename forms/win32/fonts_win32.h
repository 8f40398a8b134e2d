// SPDX-License-Identifier: MIT
// Faces and fonts of the Win32 forms layer: the installed faces that stand for the layout's
// "宋体" and "黑体" (faceName() of forms_win32.h), and the fonts made of them at each DPI.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "forms_runtime.h"

namespace forms::win32::detail {

// Fonts by face, quarter points, weight and DPI, made once and kept for the form's life.
class Fonts {
  public:
    Fonts() = default;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    ~Fonts();

    HFONT get(const FontSpec& settings, UINT dpi);

    // The font's em in pixels: its character height, as the font was asked for.
    static int emOf(double points, UINT dpi) {
        return std::max(1, static_cast<int>(std::lround(points * dpi / 72.0)));
    }

  private:
    using Key = std::tuple<Face, int, bool, UINT>;
    std::map<Key, HFONT> fonts_;
};

}  // namespace forms::win32::detail
