// SPDX-License-Identifier: MIT
#include "decimal_digits.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ws {
namespace {

// A natural number in limbs of nine decimal digits, the least significant first. Every double
// is m × 2^e with m below 2^53; its exact decimal value is m × 2^e, or m × 5^-e shifted -e
// places to the right, which takes at most 767 digits.
class Decimal {
  public:
    explicit Decimal(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    // Multiplies by base^power in steps of the largest power of base up to 2^31, so that a
    // limb times a step, plus the carry, fits 64 bits.
    void multiplyByPower(std::uint32_t base, int power) {
        std::uint32_t step = 1;
        int stepPower = 0;
        while (step <= (std::uint32_t{1} << 31) / base) {
            step *= base;
            ++stepPower;
        }
        for (; power >= stepPower; power -= stepPower) {
            multiply(step);
        }
        std::uint32_t rest = 1;
        for (; power > 0; --power) {
            rest *= base;
        }
        multiply(rest);
    }

    std::string text() const {
        std::string out = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            out.append(kLimbDigits - part.size(), '0');
            out += part;
        }
        return out;
    }

  private:
    static constexpr std::uint32_t kBase = 1'000'000'000;
    static constexpr std::size_t kLimbDigits = 9;

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    std::vector<std::uint32_t> limbs_;
};

}  // namespace

DecimalDigits roundDecimal(double magnitude, int count) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof magnitude);
    std::memcpy(&bits, &magnitude, sizeof bits);
    const auto biasedExponent = static_cast<int>(bits >> 52);  // the sign bit is clear
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int binaryExponent = -1074;  // of a subnormal, whose biased exponent is 0
    if (biasedExponent != 0) {
        mantissa |= std::uint64_t{1} << 52;
        binaryExponent = biasedExponent - 1075;
    }

    Decimal exact(mantissa);
    int placesRight = 0;  // the value is exact's digits shifted this many places right
    if (binaryExponent >= 0) {
        exact.multiplyByPower(2, binaryExponent);
    } else {
        exact.multiplyByPower(5, -binaryExponent);
        placesRight = -binaryExponent;
    }
    const std::string all = exact.text();
    const auto length = static_cast<int>(all.size());
    const auto kept = static_cast<std::size_t>(count);

    DecimalDigits out{all.substr(0, kept), length - 1 - placesRight};
    if (all.size() <= kept) {
        out.digits.append(kept - all.size(), '0');
        return out;
    }
    const char next = all[kept];
    const bool restAboveZero = all.find_first_not_of('0', kept + 1) != std::string::npos;
    const bool lastOdd = (out.digits.back() - '0') % 2 != 0;
    if (next > '5' || (next == '5' && (restAboveZero || lastOdd))) {
        std::size_t i = kept;
        while (i > 0 && out.digits[i - 1] == '9') {
            out.digits[--i] = '0';
        }
        if (i == 0) {
            // 9.99…9 carries into the next power of ten.
            out.digits.front() = '1';
            ++out.exponent;
        } else {
            ++out.digits[i - 1];
        }
    }
    return out;
}

DecimalDigits fromScientific(std::string_view text) {
    const std::size_t e = text.find_first_of("eE");
    DecimalDigits out;
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            out.digits += c;
        }
    }
    const std::size_t exponentStart = e + 1 + (text[e + 1] == '+' ? 1 : 0);
    std::from_chars(text.data() + exponentStart, text.data() + text.size(), out.exponent);
    return out;
}

}  // namespace ws
