// SPDX-License-Identifier: MIT
// Prints the sheet's digits for seeded random inputs, one line each: doubles formatted, texts
// read, and whole sheets computed. Built for this machine and for WebAssembly, the two
// outputs must be the same byte for byte.
//
//   sheet_digits write FILE     writes the lines to FILE
//   sheet_digits compare FILE   fails, naming the first line that differs, unless FILE holds
//                               exactly the lines this build writes
//
// Only the random engine's raw output is used: the standard fixes mt19937_64's sequence, but
// not the algorithms of its distributions, which differ between C++ libraries.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "course_sheet.h"
#include "decimal_digits.h"
#include "number_text.h"

namespace ws {
namespace {

class Inputs {
  public:
    std::uint64_t bits() { return random_(); }
    // Below n, which is far below 2^64, so that the bias of a plain remainder is of no matter.
    std::uint64_t below(std::uint64_t n) { return random_() % n; }

    std::string digits(std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) {
            out += static_cast<char>('0' + below(10));
        }
        return out;
    }

    // A text as a user might type it, or one that just fails to be a number.
    std::string text() {
        static const char* const kOdd[] = {"",
                                           " ",
                                           "-",
                                           ".",
                                           "5.",
                                           "3e",
                                           "3,7",
                                           "inf",
                                           "0x10",
                                           "1e400",
                                           "85分",
                                           "\u300072",
                                           "\xEF\xBC\x98\xEF\xBC\x95"};
        if (below(10) == 0) {
            return kOdd[below(std::size(kOdd))];
        }
        std::string out = below(4) == 0 ? "-" : (below(8) == 0 ? "+" : "");
        out += digits(below(18));
        if (below(2) == 0) {
            out += '.' + digits(below(18));
        }
        if (below(3) == 0) {
            out += below(2) == 0 ? 'e' : 'E';
            out += below(2) == 0 ? "-" : "";
            out += std::to_string(below(400));
        }
        return below(8) == 0 ? " " + out + " " : out;
    }

    // A credit or a score as students write them: whole, or with a few decimals.
    std::string amount(std::uint64_t whole) {
        std::string out = std::to_string(below(whole));
        const std::uint64_t decimals = below(4);
        if (decimals > 0) {
            out += '.' + digits(decimals);
        }
        return out;
    }

  private:
    std::mt19937_64 random_{20261224};
};

std::string hex(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(bits));
    return buf;
}

double fromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The exact sum of two decimals above zero.
DecimalDigits sum(DecimalDigits a, DecimalDigits b) {
    if (a.exponent < b.exponent) {
        std::swap(a, b);
    }
    std::string low(static_cast<std::size_t>(a.exponent - b.exponent), '0');
    low += b.digits;
    std::string& high = a.digits;
    const std::size_t n = std::max(high.size(), low.size());
    high.resize(n, '0');
    low.resize(n, '0');
    int carry = 0;
    for (std::size_t i = n; i-- > 0;) {
        const int digit = (high[i] - '0') + (low[i] - '0') + carry;
        high[i] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    if (carry != 0) {
        high.insert(high.begin(), '1');
        ++a.exponent;
    }
    return a;
}

// A decimal's first `count` digits in exponent notation, without trailing zeros.
std::string scientific(const DecimalDigits& d, std::size_t count) {
    std::string digits = d.digits.substr(0, count);
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1) {
        out += '.' + digits.substr(1);
    }
    return out + 'e' + std::to_string(d.exponent);
}

// The texts hardest to read right, at and beside the exact halfway point between a double of
// biased exponent 2 or more and the next one up: read at the point itself, at the point with
// a 1 appended (just above it) and cut to 17 digits (just below). The text of every double
// takes at most 767 digits.
std::string halfway(std::uint64_t bits) {
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t halfUnit =
        biased > 53 ? std::uint64_t(biased - 53) << 52 : std::uint64_t{1} << (biased - 2);
    constexpr int kAllDigits = 800;
    const DecimalDigits point =
        sum(roundDecimal(fromBits(bits), kAllDigits), roundDecimal(fromBits(halfUnit), kAllDigits));
    const std::string exact = scientific(point, point.digits.size());
    const std::string above =
        exact.substr(0, exact.find('e')) + '1' + exact.substr(exact.find('e'));
    std::string line = "halfway " + hex(fromBits(bits));
    for (const std::string& text : {exact, above, scientific(point, 17)}) {
        const std::optional<double> number = readNumber(text);
        line += ' ' + (number ? hex(*number) : std::string("-"));
    }
    return line;
}

std::string formatted(double value) {
    const std::string text = formatNumber(value);
    const std::optional<double> back = readNumber(text);
    return "format " + hex(value) + ' ' + text + ' ' + (back ? hex(*back) : "-");
}

std::vector<std::string> lines() {
    constexpr std::uint64_t kMantissa = (std::uint64_t{1} << 52) - 1;
    Inputs in;
    std::vector<std::string> out;
    // Any finite double, subnormals included; then values of the sizes the sheet meets. A NaN
    // is left out: its one text says nothing, and 32-bit x86 quiets a signalling one on the
    // way, which would change the bits printed.
    for (int i = 0; i < 100'000; ++i) {
        const double value = fromBits(in.bits());
        if (std::isfinite(value)) {
            out.push_back(formatted(value));
        }
    }
    for (int i = 0; i < 20'000; ++i) {
        out.push_back(formatted(fromBits(in.bits() & kMantissa)));
    }
    // Built from bits rather than by arithmetic, which on 32-bit x86 would round in x87
    // registers outside the sheet's own SSE code: magnitudes from 2^-20 to 2^20.
    for (int i = 0; i < 100'000; ++i) {
        const std::uint64_t exponent = 1023 - 20 + in.below(41);
        out.push_back(formatted(fromBits(exponent << 52 | (in.bits() & kMantissa))));
    }
    for (int i = 0; i < 50'000; ++i) {
        const std::string text = in.text();
        const std::optional<double> number = readNumber(text);
        const std::optional<std::int16_t> count = readCount(text);
        out.push_back("read \"" + text + "\" " + (number ? hex(*number) : "-") + ' ' +
                      (count ? std::to_string(*count) : "-"));
    }
    for (int i = 0; i < 10'000; ++i) {
        const std::uint64_t biased = 2 + in.below(2045);
        out.push_back(halfway(biased << 52 | (in.bits() & kMantissa)));
    }
    // Whole sheets, from the count to the result, as the window drives them.
    for (int i = 0; i < 20'000; ++i) {
        CourseSheet sheet;
        const std::uint64_t count = 1 + in.below(12);
        sheet.setCountText(std::to_string(count));
        sheet.ApplyCourseCount();
        for (std::size_t row = 0; row < count; ++row) {
            sheet.setEntryText(row, "课程" + std::to_string(row));
            sheet.setCreditText(row, in.amount(7));
        }
        sheet.PrepareCalculation();
        std::string line = "sheet";
        for (std::size_t row = 0; row < count; ++row) {
            sheet.setEntryText(row, in.amount(101));
            sheet.CommitScore(row);
            const CourseRow& r = sheet.rows()[row];
            line += ' ' + r.creditText + '/' + r.entryText + '/' + r.gradePointText;
        }
        const ComputeOutcome outcome = sheet.ComputeResult();
        line += outcome.ok() ? " = " + sheet.resultText()
                             : " failed " + std::to_string(static_cast<int>(outcome.failure));
        out.push_back(line);
    }
    return out;
}

int run(const std::string& mode, const char* file) {
    const std::vector<std::string> ours = lines();
    if (mode == "write") {
        std::ofstream out(file, std::ios::binary);
        for (const std::string& line : ours) {
            out << line << '\n';
        }
        return out ? 0 : 1;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << file << '\n';
        return 1;
    }
    std::string theirs;
    std::size_t n = 0;
    for (; std::getline(in, theirs); ++n) {
        if (n == ours.size() || theirs != ours[n]) {
            std::cerr << "line " << n + 1 << " differs:\n  " << file << ": " << theirs
                      << "\n  here: " << (n < ours.size() ? ours[n] : "(no more lines)") << '\n';
            return 1;
        }
    }
    if (n != ours.size()) {
        std::cerr << file << " ends at line " << n << " of " << ours.size() << '\n';
        return 1;
    }
    std::cout << n << " lines the same\n";
    return 0;
}

}  // namespace
}  // namespace ws

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "write" && mode != "compare") {
        std::cerr << "usage: sheet_digits write|compare FILE\n";
        return 2;
    }
    return ws::run(mode, argv[2]);
}
