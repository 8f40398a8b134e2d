// SPDX-License-Identifier: MIT
// For any byte string: the number texts never crash, hang or hit undefined behaviour;
// isNumber agrees with readNumber; and whatever formatNumber writes reads back to a double
// that formats to the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "number_text.h"

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void roundTrips(double value) {
    if (!std::isfinite(value)) {
        return;
    }
    const std::string text = ws::formatNumber(value);
    const auto back = ws::readNumber(text);
    require(back.has_value());
    require(ws::formatNumber(*back) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)ws::readCount(text);
    const auto number = ws::readNumber(text);
    require(ws::isNumber(text) == number.has_value());
    if (number) {
        roundTrips(*number);
    }
    // The raw bytes as a double too, to reach values no short text spells.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        roundTrips(raw);
    }
    return 0;
}
