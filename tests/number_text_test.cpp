// SPDX-License-Identifier: MIT
#include "number_text.h"

#include <gtest/gtest.h>

#include "named_case.h"

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace ws {
namespace {

// A character of the BMP in UTF-8.
std::string utf8(char32_t c) {
    if (c < 0x800) {
        return {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

// The blanks beyond ASCII that a text may carry when pasted from a web page or another
// program: every Unicode space separator but the space, the zero-width space and the
// byte-order mark.
std::string everyWideBlank() {
    std::string all;
    for (char32_t c : {0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
                       0x2007, 0x2008, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000, 0x200B, 0xFEFF}) {
        all += utf8(c);
    }
    return all;
}

struct CountCase : NamedCase {
    std::string text;
    std::optional<int> count;  // empty: a range failure
};

class ReadCount : public testing::TestWithParam<CountCase> {};

TEST_P(ReadCount, ReadsLeadingNumberRoundedHalfToEven) {
    const auto& c = GetParam();
    const auto got = readCount(c.text);
    ASSERT_EQ(got.has_value(), c.count.has_value());
    if (c.count) {
        EXPECT_EQ(*got, *c.count);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadCount,
    testing::Values(CountCase{"Plain", "4", 4}, CountCase{"FollowedByWord", "4 courses", 4},
                    CountCase{"LeadingBlanks", "  \t7", 7}, CountCase{"HalfDown", "2.5", 2},
                    CountCase{"HalfUp", "3.5", 4}, CountCase{"NegativeHalf", "-0.5", 0},
                    CountCase{"SmallNegative", "-0.4", 0}, CountCase{"Negative", "-1", -1},
                    CountCase{"Empty", "", 0}, CountCase{"Letters", "abc", 0},
                    CountCase{"SignOnly", "-", 0}, CountCase{"PointOnly", ".", 0},
                    CountCase{"LeadingPoint", ".6", 1}, CountCase{"TrailingPoint", "5.", 5},
                    CountCase{"Exponent", "1e2", 100}, CountCase{"DanglingExponent", "3e", 3},
                    CountCase{"FullWidth", "\xEF\xBC\x98\xEF\xBC\x95", 85},       // "８５"
                    CountCase{"FullWidthMinus", "\xEF\xBC\x8D\xEF\xBC\x92", -2},  // "－２"
                    CountCase{"IdeographicSpace",
                              "\xE3\x80\x80"
                              "3",
                              3},
                    CountCase{"NoBreakSpace", utf8(0x00A0) + "4", 4},
                    CountCase{"EveryWideBlank", everyWideBlank() + "7" + everyWideBlank(), 7},
                    CountCase{"ByteOrderMark", utf8(0xFEFF) + "12", 12},
                    // Reading stops at a blank, as at a space: it joins no digits.
                    CountCase{"NarrowNoBreakSpaceInside", "1" + utf8(0x202F) + "500", 1},
                    CountCase{"Largest", "32767", 32767}, CountCase{"Smallest", "-32768", -32768},
                    CountCase{"HalfAboveLargest", "32767.5", std::nullopt},
                    CountCase{"HalfBelowSmallest", "-32768.5", -32768},
                    CountCase{"AboveRange", "32768", std::nullopt},
                    CountCase{"BelowRange", "-40000", std::nullopt},
                    CountCase{"ExponentAboveRange", "1e9", std::nullopt},
                    CountCase{"BeyondDouble", "1e400", std::nullopt},
                    CountCase{"Tiny", "1e-400", 0},
                    CountCase{"HugeDigitString", std::string(400, '9'), std::nullopt},
                    CountCase{"HexIsJustZero", "0x10", 0}, CountCase{"InfIsNoNumber", "inf", 0}),
    RowName{});

struct NumberCase : NamedCase {
    std::string text;
    std::optional<double> value;  // empty: a conversion failure
};

class ReadNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumber, AcceptsOnlyAWholeNumber) {
    const auto& c = GetParam();
    const auto got = readNumber(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value());
    EXPECT_EQ(isNumber(c.text), c.value.has_value());
    if (c.value) {
        EXPECT_EQ(*got, *c.value) << std::hexfloat << *got << " against " << *c.value;
        EXPECT_EQ(std::signbit(*got), std::signbit(*c.value));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumber,
    testing::Values(
        NumberCase{"Whole", "85", 85.0}, NumberCase{"BlanksAround", "  85 \t", 85.0},
        NumberCase{"Fraction", "3.7", 3.7}, NumberCase{"LeadingPoint", ".5", 0.5},
        NumberCase{"TrailingPoint", "5.", 5.0}, NumberCase{"Plus", "+2", 2.0},
        NumberCase{"Minus", "-2.25", -2.25}, NumberCase{"NegativeZero", "-0", -0.0},
        NumberCase{"Exponent", "1.5E+3", 1500.0}, NumberCase{"SmallExponent", "25e-1", 2.5},
        NumberCase{"FullWidth", "\xEF\xBC\x93\xEF\xBC\x8E\xEF\xBC\x97", 3.7},  // "３．７"
        NumberCase{"IdeographicSpaces",
                   "\xE3\x80\x80"
                   "90"
                   "\xE3\x80\x80",
                   90.0},
        NumberCase{"NoBreakSpaceAfter", "95" + utf8(0x00A0), 95.0},
        NumberCase{"EveryWideBlankAround", everyWideBlank() + "-3.5" + everyWideBlank(), -3.5},
        NumberCase{"ByteOrderMarkAndZeroWidthSpace", utf8(0xFEFF) + "90" + utf8(0x200B), 90.0},
        NumberCase{"Subnormal", "4e-320", 4e-320}, NumberCase{"Underflow", "1e-400", 0.0},
        NumberCase{"NegativeUnderflow", "-1e-400", -0.0},
        NumberCase{"LongZeroFraction", "0." + std::string(400, '0') + "1", 0.0},
        // Near a halfway point: a product rounded first to x87's 64 bits and then to 53 lands
        // one unit below the correctly rounded double.
        NumberCase{"NearHalfway", "2.16018890995887E+23", 0x1.6df342a75cfbdp+77},
        NumberCase{"Empty", "", std::nullopt}, NumberCase{"Blanks", "   ", std::nullopt},
        NumberCase{"TrailingLetter", "85a", std::nullopt},
        NumberCase{"TrailingChinese", "85分", std::nullopt},
        NumberCase{"Letters", "abc", std::nullopt}, NumberCase{"PointOnly", ".", std::nullopt},
        NumberCase{"SignOnly", "-", std::nullopt}, NumberCase{"DoubleSign", "--1", std::nullopt},
        NumberCase{"InnerBlank", "8 5", std::nullopt},
        NumberCase{"ThinSpaceInside", "1" + utf8(0x2009) + "000", std::nullopt},
        NumberCase{"NoBreakSpaceAfterSign", "-" + utf8(0x00A0) + "2", std::nullopt},
        NumberCase{"WideBlanksOnly", everyWideBlank(), std::nullopt},
        // Next to the blanks, but none: the zero-width non-joiner and the word joiner.
        NumberCase{"ZeroWidthNonJoiner", "85" + utf8(0x200C), std::nullopt},
        NumberCase{"WordJoiner", utf8(0x2060) + "85", std::nullopt},
        // A no-break space cut short, or spelled with a byte too many, is no blank.
        NumberCase{"TruncatedNoBreakSpace", "85\xC2", std::nullopt},
        NumberCase{"OverlongNoBreakSpace", "85\xE0\x82\xA0", std::nullopt},
        NumberCase{"DanglingExponent", "3e", std::nullopt},
        NumberCase{"Comma", "3,7", std::nullopt}, NumberCase{"Thousands", "1,000", std::nullopt},
        NumberCase{"Hex", "0x10", std::nullopt}, NumberCase{"Inf", "inf", std::nullopt},
        NumberCase{"Infinity", "Infinity", std::nullopt}, NumberCase{"Nan", "nan", std::nullopt},
        NumberCase{"BeyondDouble", "1e309", std::nullopt},
        NumberCase{"HugeDigitString", std::string(400, '9'), std::nullopt},
        NumberCase{"EmbeddedNul", std::string("85\0", 3), std::nullopt}),
    RowName{});

#if defined(__GLIBC__)
// glibc's strtod rounds correctly on every target, 32-bit x86 included, where the C++ library
// does not; other C libraries' (Windows') are no such reference, so this runs on glibc alone.
// Random texts, plain and in exponent notation, must read to the same bits. Most have few
// enough digits and a small enough exponent for a quick product or quotient of the mantissa
// and an exact power of ten, which is where a library rounding twice goes wrong.
TEST(ReadNumberAgainstStrtod, SameBitsForRandomTexts) {
    const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    ASSERT_NE(c, locale_t{});
    std::mt19937_64 random(20240607);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int mismatches = 0;
    std::string first;
    for (int n = 0; n < 500'000; ++n) {
        std::string digits(static_cast<std::size_t>(pick(1, 17)), '0');
        std::generate(digits.begin(), digits.end(),
                      [&pick] { return static_cast<char>('0' + pick(0, 9)); });
        digits[0] = static_cast<char>('1' + pick(0, 8));
        // The value is the digits as a whole number times 10^scale: mostly a scale whose power
        // of ten a double holds exactly, as a quick product or quotient needs, sometimes any up
        // to beyond both ends of the range.
        const int scale = pick(0, 4) == 0 ? pick(-340, 310) : pick(-22, 22);
        const int order = scale + static_cast<int>(digits.size());  // 0.digits × 10^order
        std::string text = pick(0, 3) == 0 ? "-" : "";
        if (pick(0, 1) == 0) {
            const int exponent = order - 1;
            text += digits.front();
            text += '.';
            text += digits.substr(1);
            text += pick(0, 1) == 0 ? "E" : "e";
            text += exponent < 0 ? "-" : "+";
            text += std::to_string(std::abs(exponent));
        } else {
            // Plain notation with the point anywhere from before the first digit to after the
            // last, and the rest of the order in an exponent.
            const int point = pick(0, static_cast<int>(digits.size()));
            if (point == 0 && pick(0, 1) == 0) {
                text += '0';
            }
            text += digits.substr(0, static_cast<std::size_t>(point));
            text += '.';
            text += digits.substr(static_cast<std::size_t>(point));
            if (order != point) {
                text += 'e';
                text += std::to_string(order - point);
            }
        }
        const double expected = strtod_l(text.c_str(), nullptr, c);
        const std::optional<double> got = readNumber(text);
        const bool same = std::isinf(expected)
                              ? !got.has_value()
                              : got.has_value() && std::bit_cast<std::uint64_t>(*got) ==
                                                       std::bit_cast<std::uint64_t>(expected);
        if (!same) {
            if (mismatches++ == 0) {
                first = text;
            }
        }
    }
    freelocale(c);
    EXPECT_EQ(mismatches, 0) << "the first: \"" << first << '"';
}
#endif

struct FormatCase : NamedCase {
    double value;
    const char* text;
};

class FormatNumber : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumber, WritesFifteenDigitsAndReadsBack) {
    const auto& c = GetParam();
    const std::string text = formatNumber(c.value);
    EXPECT_EQ(text, c.text);
    const auto back = readNumber(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(formatNumber(*back), text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatNumber,
    testing::Values(FormatCase{"GradePoint37", 3.7, "3.7"}, FormatCase{"GradePoint33", 3.3, "3.3"},
                    FormatCase{"GradePoint27", 2.7, "2.7"}, FormatCase{"GradePoint23", 2.3, "2.3"},
                    FormatCase{"GradePoint15", 1.5, "1.5"}, FormatCase{"Whole", 4.0, "4"},
                    FormatCase{"Zero", 0.0, "0"}, FormatCase{"NegativeZero", -0.0, "0"},
                    FormatCase{"Negative", -12.5, "-12.5"},
                    FormatCase{"FifteenDigits", 2.0 / 3.0, "0.666666666666667"},
                    FormatCase{"RoundsUpIntoNextPower", 9.999999999999998, "10"},
                    FormatCase{"ThirdOfHundred", 100.0 / 3.0, "33.3333333333333"},
                    FormatCase{"SmallPlain", 0.000123, "0.000123"},
                    FormatCase{"SmallExponent", 0.0000123, "1.23E-05"},
                    FormatCase{"LargestPlain", 999999999999999.0, "999999999999999"},
                    FormatCase{"LargeExponent", 1.5e20, "1.5E+20"},
                    FormatCase{"Largest", 1.7976931348623157e308, "1.79769313486231E+308"},
                    FormatCase{"Subnormal", 4.9406564584124654e-324, "4.94065645841247E-324"}),
    RowName{});

TEST(FormatInteger, WritesDigitsWithSign) {
    EXPECT_EQ(formatInteger(1), "1");
    EXPECT_EQ(formatInteger(4), "4");
    EXPECT_EQ(formatInteger(-32768), "-32768");
}

// Qt sets the C locale from the environment; a comma locale must change nothing. Windows
// names its locales differently from glibc.
class CommaLocale : public testing::Test {
  protected:
    void SetUp() override {
        // musl accepts these names but keeps the full stop, which leaves nothing to test.
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "German_Germany.1252",
                                 "French_France.1252"}) {
            if (std::setlocale(LC_ALL, name) != nullptr &&
                std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                return;
            }
        }
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaLocale, PointStaysTheSeparator) {
    EXPECT_EQ(readNumber("3.7"), 3.7);
    EXPECT_FALSE(isNumber("3,7"));
    EXPECT_EQ(readCount("2.5"), 2);
    EXPECT_EQ(readCount("3.5"), 4);
    EXPECT_EQ(formatNumber(3.7), "3.7");
    EXPECT_EQ(formatNumber(1.5e20), "1.5E+20");
}

}  // namespace
}  // namespace ws
