// SPDX-License-Identifier: MIT
#include "number_text.h"

#if defined(__EMSCRIPTEN__)
#include <cstdlib>
#include <string>
#else
#include <fast_float/fast_float.h>
#endif

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <version>

#include "decimal_digits.h"

namespace ws {
namespace {

// A character of the BMP spelled in UTF-8 by two or three bytes, with its length; none for
// anything else, so that a byte of a malformed or overlong sequence is never taken for one.
struct Decoded {
    char32_t code = 0;
    std::size_t length = 0;
};

std::optional<Decoded> decode(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    auto continues = [&](std::size_t i) {
        return at + i < text.size() && (byte(i) & 0xC0) == 0x80;
    };
    if ((byte(0) & 0xE0) == 0xC0 && continues(1)) {
        const char32_t code = (char32_t{byte(0)} & 0x1F) << 6 | (char32_t{byte(1)} & 0x3F);
        return code >= 0x80 ? std::optional<Decoded>({code, 2}) : std::nullopt;
    }
    if ((byte(0) & 0xF0) == 0xE0 && continues(1) && continues(2)) {
        const char32_t code = (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 |
                              (char32_t{byte(2)} & 0x3F);
        return code >= 0x800 ? std::optional<Decoded>({code, 3}) : std::nullopt;
    }
    return std::nullopt;
}

// Blanks besides the space and the tab: every Unicode space separator, the ideographic space
// of the input methods among them, and the invisible zero-width space and byte-order mark that
// a text pasted from a web page or another program may carry.
bool isWideBlank(char32_t c) {
    return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// What a character beyond ASCII reads as: a blank as a space; the full-width digits, point and
// signs an input method types as their ASCII forms; none for anything else.
std::optional<char> asciiFor(char32_t c) {
    if (isWideBlank(c)) {
        return ' ';
    }
    // U+FF01..U+FF5E are the full-width forms of ASCII '!'..'~'.
    if (c >= 0xFF01 && c <= 0xFF5E) {
        const auto ascii = static_cast<char>(c - 0xFF01 + '!');
        if ((ascii >= '0' && ascii <= '9') || ascii == '.' || ascii == '+' || ascii == '-') {
            return ascii;
        }
    }
    return std::nullopt;
}

// Blanks and full-width forms mapped to ASCII; every other character is kept byte for byte,
// and so can never be mistaken for part of a number.
std::string toAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const auto decoded = decode(text, i)) {
            if (const auto ascii = asciiFor(decoded->code)) {
                out += *ascii;
                i += decoded->length - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number at the start of `text`, after any blanks: [sign] digits [. digits]
// [e [sign] digits], with at least one mantissa digit. It spans `begin` to `end`.
struct Scanned {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool found = false;
};

Scanned scanNumber(std::string_view text) {
    Scanned s;
    while (s.begin < text.size() && isBlank(text[s.begin])) {
        ++s.begin;
    }
    std::size_t i = s.begin;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t mantissaDigits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        for (; j < text.size() && isDigit(text[j]); ++j) {
            ++mantissaDigits;
        }
        // A lone point after digits still belongs to the number ("5." is 5); a point with no
        // digit on either side is no number.
        if (mantissaDigits > 0) {
            i = j;
        }
    }
    if (mantissaDigits == 0) {
        return s;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        // Without a digit the letter is not part of the number ("3e" is 3 and a stray "e").
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    s.found = true;
    s.end = i;
    return s;
}

// The value of a scanned number; empty when its magnitude is beyond the double range.
//
// fast_float rather than std::from_chars: it is compiled into this file, so the build's SSE
// arithmetic covers it, where a 32-bit x86 C++ library computes its quick product of mantissa
// and power of ten in x87 registers and rounds twice, one unit off now and then. It rounds
// correctly for every text on every target. In WebAssembly the C library's strtod does too
// (musl's, exact in decimal), without fast_float's table of powers of five, which would be a
// fifth of what the web page downloads; it reads only the scanned text, copied, so that it
// cannot go on past the number's end (into "x10" after a "0").
std::optional<double> valueOf(std::string_view text, const Scanned& s) {
    const char* first = text.data() + s.begin;
    const char* last = text.data() + s.end;
    const bool negative = *first == '-';
    if (*first == '+' || *first == '-') {
        ++first;  // fast_float takes no plus sign; the sign is applied below for both
    }
#if defined(__EMSCRIPTEN__)
    const std::string number(first, last);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    const bool whole = end == number.c_str() + number.size();
#else
    double value = 0.0;
    const auto [ptr, ec] =
        fast_float::from_chars(first, last, value, fast_float::chars_format::general);
    const bool whole = ec == std::errc() && ptr == last;
#endif
    if (!whole) {
        return std::nullopt;  // cannot happen for a scanned number; refuse rather than guess
    }
    // A magnitude too large comes back as infinity without an error; one too small comes
    // back as zero, its nearest double, which is what it reads as.
    if (std::isinf(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// The 15 significant digits of a finite magnitude above zero, rounded correctly, including
// the carry of 9.99...9 into the next power of ten, whatever the locale.
DecimalDigits significantDigits(double magnitude) {
    constexpr int kDigits = 15;
#if defined(__cpp_lib_to_chars)
    char buf[32];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, kDigits - 1);
    return fromScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
#else
    // This C++ library has no floating-point to_chars: the digits come from the double's
    // exact decimal value instead, rounded the same way.
    return roundDecimal(magnitude, kDigits);
#endif
}

}  // namespace

std::optional<std::int16_t> readCount(std::string_view raw) {
    const std::string text = toAscii(raw);
    const Scanned s = scanNumber(text);
    if (!s.found) {
        return std::int16_t{0};
    }
    const std::optional<double> value = valueOf(text, s);
    if (!value) {
        return std::nullopt;
    }
    // nearbyint rounds halves to even in the default rounding mode, as the count rule wants.
    const double rounded = std::nearbyint(*value);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

std::optional<double> readNumber(std::string_view raw) {
    const std::string text = toAscii(raw);
    const Scanned s = scanNumber(text);
    if (!s.found) {
        return std::nullopt;
    }
    for (std::size_t i = s.end; i < text.size(); ++i) {
        if (!isBlank(text[i])) {
            return std::nullopt;
        }
    }
    return valueOf(text, s);
}

bool isNumber(std::string_view text) {
    return readNumber(text).has_value();
}

std::string formatInteger(std::int16_t value) {
    return std::to_string(value);
}

std::string formatNumber(double value) {
    if (value == 0.0) {
        return "0";
    }
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    }
    // Rounded to 15 digits, the largest doubles would print a value beyond the double range,
    // which could not be read back; they print as the largest 15-digit value that can.
    constexpr double kLargestReadable = 1.79769313486231e308;
    if (std::fabs(value) > kLargestReadable) {
        value = std::copysign(kLargestReadable, value);
    }
    auto [digits, exponent] = significantDigits(std::fabs(value));
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string out = value < 0 ? "-" : "";
    const auto count = static_cast<int>(digits.size());
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const std::string e = std::to_string(std::abs(exponent));
        out += e.size() < 2 ? "0" + e : e;
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else if (count <= exponent + 1) {
        out += digits;
        out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        out.append(digits, 0, integerDigits);
        out += '.';
        out.append(digits, integerDigits);
    }
    return out;
}

}  // namespace ws
