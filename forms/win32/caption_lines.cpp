// SPDX-License-Identifier: MIT
#include "caption_lines.h"

#include <cstddef>
#include <cwchar>
#include <utility>

namespace forms::win32::detail {
namespace {

// Closing marks stay with the character before them, opening marks with the one after.
bool closesRun(wchar_t c) {
    return std::wcschr(L"，。、：；！？）】”’》」』,.:;!?)]}%", c) != nullptr && c != 0;
}
bool opensRun(wchar_t c) {
    return std::wcschr(L"（【“‘《「『([{", c) != nullptr && c != 0;
}
bool isBlank(wchar_t c) {
    return c == L' ' || c == 0x3000;
}
bool isHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

}  // namespace

std::vector<Glyph> setLines(std::wstring_view text, std::span<const int> advances, int width,
                            int em) {
    std::vector<Glyph> glyphs(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        glyphs[i].blank = isBlank(text[i]);
        glyphs[i].width = glyphs[i].blank ? em / 2 : advances[i];
    }
    // Units that are not broken inside: a run of ASCII letters, digits and marks, or one
    // other character (with its low surrogate), each with the marks that cling to it.
    std::vector<std::pair<std::size_t, std::size_t>> units;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i + 1;
        if (glyphs[i].blank) {
            while (end < text.size() && glyphs[end].blank) {
                ++end;
            }
        } else {
            auto ascii = [&](std::size_t at) {
                return text[at] < 0x80 && !glyphs[at].blank && !closesRun(text[at]) &&
                       !opensRun(text[at]);
            };
            if (ascii(i)) {
                while (end < text.size() && ascii(end)) {
                    ++end;
                }
            } else if (isHighSurrogate(text[i]) && end < text.size()) {
                ++end;
            }
            while (end < text.size() && closesRun(text[end])) {
                ++end;
            }
        }
        if (!units.empty() && !glyphs[i].blank) {
            const std::size_t previousEnd = units.back().second;
            if (opensRun(text[previousEnd - 1]) && !glyphs[previousEnd - 1].blank) {
                units.back().second = end;
                i = end;
                continue;
            }
        }
        units.emplace_back(i, end);
        i = end;
    }
    int line = 0;
    int x = 0;
    for (const auto& [begin, end] : units) {
        int unitWidth = 0;
        for (std::size_t i = begin; i < end; ++i) {
            unitWidth += glyphs[i].width;
        }
        const bool blank = glyphs[begin].blank;
        if (!blank && x > 0 && x + unitWidth > width) {
            ++line;
            x = 0;
        }
        for (std::size_t i = begin; i < end; ++i) {
            // A unit wider than a whole line is broken where it overflows.
            if (!blank && x > 0 && x + glyphs[i].width > width && unitWidth > width) {
                ++line;
                x = 0;
            }
            glyphs[i].line = line;
            glyphs[i].x = x;
            x += glyphs[i].width;
        }
    }
    return glyphs;
}

}  // namespace forms::win32::detail
