// SPDX-License-Identifier: MIT
// Conversions between the texts the user types or reads and the numbers behind them.
//
// Every number of the course sheet lives in a text; these five functions are the only place
// where texts become numbers and numbers become texts. They never depend on the process locale:
// the decimal separator is a full stop everywhere, so a user whose locale writes "3,7" still
// gets "3.7" written and read back. Full-width digits, point and signs, which Chinese input
// methods type in full-width mode, read as their ASCII counterparts. Blanks are the space, the
// tab, every other Unicode space separator (the ideographic space, the no-break spaces of web
// pages among them), the zero-width space and the byte-order mark; a blank is never part of a
// number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ws {

// The course count: the number at the start of the text (a text with none reads as 0), rounded
// to the nearest integer with halves going to the even neighbour. Empty when the rounded value
// lies outside the signed 16-bit range.
std::optional<std::int16_t> readCount(std::string_view text);

// A whole text that is one number, with blanks allowed around it. Empty for anything else:
// the empty text, stray characters, "inf"/"nan", hexadecimal, thousands separators, or a
// magnitude beyond the double range. A magnitude too small for a double reads as zero.
std::optional<double> readNumber(std::string_view text);

// True exactly when readNumber succeeds on the same text.
bool isNumber(std::string_view text);

std::string formatInteger(std::int16_t value);

// At most 15 significant digits, without trailing zeros or a bare decimal point. Plain
// notation for magnitudes from 1E-04 up to just below 1E+15, exponent notation ("1.5E+20",
// "1E-05") outside it. Negative zero is written "0". Every text written reads back with
// readNumber to a double that formats to the same text.
std::string formatNumber(double value);

}  // namespace ws
