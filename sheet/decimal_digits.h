// SPDX-License-Identifier: MIT
// A double's leading decimal digits, correctly rounded, for formatNumber.
//
// formatNumber takes them from std::to_chars where the C++ library has a floating-point one;
// roundDecimal computes the same digits from the exact decimal value of the double, for a
// library without one. It is built everywhere, so that every build's tests hold it to the
// library's own digits.
#pragma once

#include <string>
#include <string_view>

namespace ws {

struct DecimalDigits {
    std::string digits;  // the significant digits, the first of them not 0
    int exponent = 0;    // the power of ten of the first digit
};

// `magnitude` rounded to `count` significant digits, to nearest and an exact half to an even
// last digit, as std::to_chars and printf round. `magnitude` is finite and above zero.
DecimalDigits roundDecimal(double magnitude, int count);

// The digits and exponent of a text in the scientific form that std::to_chars and printf's
// "%e" write: "d.ddde+XX", without a sign.
DecimalDigits fromScientific(std::string_view text);

}  // namespace ws
