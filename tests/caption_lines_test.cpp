// SPDX-License-Identifier: MIT
#include "caption_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "named_case.h"

namespace {

using forms::win32::detail::Glyph;
using forms::win32::detail::setLines;

constexpr int kEm = 20;  // a blank is 10 wide

struct LinesCase : ws::NamedCase {
    std::wstring text;
    std::vector<int> advances;  // each character's; 10 for all where empty
    int width;
    std::string lines;  // the line of each character, a digit each
};

class CaptionLines : public testing::TestWithParam<LinesCase> {};

TEST_P(CaptionLines, BreakBetweenUnits) {
    const LinesCase& c = GetParam();
    const std::vector<int> advances =
        c.advances.empty() ? std::vector<int>(c.text.size(), 10) : c.advances;
    std::string lines;
    for (const Glyph& glyph : setLines(c.text, advances, c.width, kEm)) {
        lines += static_cast<char>('0' + glyph.line);
    }
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, CaptionLines,
    testing::Values(LinesCase{"Empty", L"", {}, 30, ""},
                    LinesCase{"FitsExactly", L"一二三", {}, 30, "000"},
                    LinesCase{"ChineseBreaksBetweenAnyTwo", L"一二三四五", {}, 30, "00011"},
                    LinesCase{"AsciiWordMovesWhole", L"ab cdef", {}, 40, "0001111"},
                    // A blank past the edge stays at the end of its line, and the next line starts
                    // with the character after it.
                    LinesCase{"BlankStaysOnItsLine", L"一二三 四", {}, 30, "00001"},
                    LinesCase{"IdeographicSpaceIsABlank", L"一二三\u3000四", {}, 30, "00001"},
                    LinesCase{"ClosingMarkStaysWithTheCharacterBefore", L"一二，", {}, 20, "011"},
                    LinesCase{"OpeningMarkStaysWithTheCharacterAfter", L"一（二", {}, 20, "011"},
                    LinesCase{"AsciiBracketsClingToTheirWord", L"一(ab)", {}, 40, "01111"},
                    // U+20000 as UTF-16: the low surrogate goes with the high one.
                    LinesCase{"SurrogatePairStaysTogether",
                              std::wstring{L'一', wchar_t(0xD840), wchar_t(0xDC00)},
                              {10, 5, 5},
                              15,
                              "011"},
                    LinesCase{
                        "WordWiderThanALineBreaksWhereItOverflows", L"abcdefg", {}, 30, "0001112"},
                    LinesCase{"WordWiderThanALineStartsAFreshLine", L"一abcd", {}, 30, "01112"}),
    ws::RowName{});

TEST(CaptionGlyphs, StandAfterTheAdvancesBeforeThemOnTheirLine) {
    // A blank is half an em wide whatever the font's advance for it says.
    const std::vector<int> advances{7, 8, 99, 12, 12};
    const std::vector<Glyph> glyphs = setLines(L"ab 一二", advances, 40, kEm);
    std::vector<int> x;
    std::vector<int> widths;
    for (const Glyph& glyph : glyphs) {
        x.push_back(glyph.x);
        widths.push_back(glyph.width);
    }
    EXPECT_EQ(x, (std::vector<int>{0, 7, 15, 25, 0}));
    EXPECT_EQ(widths, (std::vector<int>{7, 8, 10, 12, 12}));
    EXPECT_TRUE(glyphs[2].blank);
    EXPECT_FALSE(glyphs[3].blank);
    EXPECT_EQ(glyphs[4].line, 1);
}

}  // namespace
