// SPDX-License-Identifier: MIT
// How a Win32 label sets its caption in lines, from the widths of its characters alone: where
// a line may break and where each character then stands. No Windows in it, so that it builds
// and is tested on any system.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace forms::win32::detail {

// Where each character of a caption stands: its line, its left edge and its width, in the
// label's pixels. Blanks are half an em wide and never carried onto the next line.
struct Glyph {
    int line = 0;
    int x = 0;
    int width = 0;
    bool blank = false;
};

// The caption's characters (UTF-16 code units) set in lines `width` pixels wide, each
// character as wide as its advance in the font it is drawn in (a blank as half of `em`).
// Lines break between units that are not broken inside: a run of ASCII letters, digits and
// marks, or one other character, each with the closing marks after it and the opening marks
// before it; a unit wider than a whole line is broken where it overflows.
std::vector<Glyph> setLines(std::wstring_view text, std::span<const int> advances, int width,
                            int em);

}  // namespace forms::win32::detail
