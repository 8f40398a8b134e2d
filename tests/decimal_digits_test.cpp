// SPDX-License-Identifier: MIT
#include "decimal_digits.h"

#include <gtest/gtest.h>

#include "named_case.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <version>

namespace ws {
namespace {

struct DigitsCase : NamedCase {
    double value;
    const char* digits;
    int exponent;
};

class RoundDecimal : public testing::TestWithParam<DigitsCase> {};

TEST_P(RoundDecimal, FifteenDigitsOfTheExactValue) {
    const auto& c = GetParam();
    const DecimalDigits got = roundDecimal(c.value, 15);
    EXPECT_EQ(got.digits, c.digits);
    EXPECT_EQ(got.exponent, c.exponent);
}

// The expected digits are the exact decimal values rounded by hand.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundDecimal,
    testing::Values(
        DigitsCase{"Short", 3.7, "370000000000000", 0},
        DigitsCase{"OneTenth", 0.1, "100000000000000", -1},
        DigitsCase{"BelowAPowerOfTen", 1e23, "100000000000000", 23},
        DigitsCase{"CarryIntoNextPower", 9.999999999999996, "100000000000000", 1},
        DigitsCase{"TwoToThe53", 9007199254740992.0, "900719925474099", 15},
        DigitsCase{"HalfToEvenDown", 1000000000000005.0, "100000000000000", 15},
        DigitsCase{"HalfToEvenUp", 1000000000000015.0, "100000000000002", 15},
        DigitsCase{"AboveHalf", 1000000000000007.0, "100000000000001", 15},
        DigitsCase{"HalfInTheFraction", 123456789012345.5, "123456789012346", 14},
        DigitsCase{"HalfInAQuarter", 12345678901234.25, "123456789012342", 13},
        DigitsCase{"SmallestSubnormal", std::numeric_limits<double>::denorm_min(),
                   "494065645841247", -324},
        DigitsCase{"LargestSubnormal",
                   std::numeric_limits<double>::min() - std::numeric_limits<double>::denorm_min(),
                   "222507385850720", -308},
        DigitsCase{"SmallestNormal", std::numeric_limits<double>::min(), "222507385850720", -308},
        DigitsCase{"Largest", std::numeric_limits<double>::max(), "179769313486232", 308}),
    RowName{});

// What the libraries write: the C++ library's to_chars, or where it has none, printf, which
// in glibc and musl also rounds the exact value.
DecimalDigits libraryDigits(double magnitude, int count) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, count - 1);
    return fromScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
#else
    const int length = std::snprintf(buf, sizeof buf, "%.*e", count - 1, magnitude);
    return fromScientific(std::string_view(buf, static_cast<std::size_t>(length)));
#endif
}

double fromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class AgainstLibrary : public testing::Test {
  protected:
    void expectSame(double magnitude, int count) {
        const DecimalDigits ours = roundDecimal(magnitude, count);
        const DecimalDigits theirs = libraryDigits(magnitude, count);
        if (ours.digits != theirs.digits || ours.exponent != theirs.exponent) {
            if (mismatches_++ == 0) {
                ADD_FAILURE() << std::hexfloat << magnitude << " to " << count
                              << " digits: " << ours.digits << "e" << ours.exponent << " against "
                              << theirs.digits << "e" << theirs.exponent;
            }
        }
    }
    void TearDown() override { EXPECT_EQ(mismatches_, 0); }

    std::mt19937_64 random_{20261224};

  private:
    int mismatches_ = 0;
};

TEST_F(AgainstLibrary, RandomDoublesToAnyCountOfDigits) {
    for (int n = 0; n < 200'000; ++n) {
        // Any positive finite double, a subnormal one time in eight.
        std::uint64_t bits = random_() & ~(std::uint64_t{1} << 63);
        if (n % 8 == 0) {
            bits &= (std::uint64_t{1} << 52) - 1;
        }
        const double value = fromBits(bits);
        if (value == 0 || !std::isfinite(value)) {
            continue;
        }
        expectSame(value, 1 + static_cast<int>(random_() % 17));
    }
}

// A double whose exact value has sixteen significant digits ending in 5 lies halfway between
// two 15-digit texts: a 16-digit integer ending in 5 (below 2^53, so exact), or an integer of
// 16 - j digits plus an odd multiple of 2^-j. Its neighbours lie just off the half on either
// side.
TEST_F(AgainstLibrary, HalfwayValuesAndTheirNeighbours) {
    for (int n = 0; n < 50'000; ++n) {
        const auto j = static_cast<int>(random_() % 11);
        std::uint64_t low = 1;  // the smallest integer of 16 - j digits
        for (int digit = 1; digit < 16 - j; ++digit) {
            low *= 10;
        }
        double value = 0;
        if (j == 0) {
            const std::uint64_t whole = (low + random_() % (8 * low)) / 10 * 10 + 5;
            value = static_cast<double>(whole);
        } else {
            const std::uint64_t whole = low + random_() % (9 * low);
            const std::uint64_t oddNumerator = random_() % (std::uint64_t{1} << j) | 1;
            value = static_cast<double>(whole) + std::ldexp(static_cast<double>(oddNumerator), -j);
        }
        for (const double x : {value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)}) {
            expectSame(x, 15);
        }
    }
}

}  // namespace
}  // namespace ws
