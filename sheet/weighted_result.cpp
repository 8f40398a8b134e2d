// SPDX-License-Identifier: MIT
#include "weighted_result.h"

#include <cmath>

namespace ws {
namespace {

// A double rounds to a finite float exactly when it lies below FLT_MAX plus half a unit in
// its last place; converting anything larger is undefined, so it is caught here first.
constexpr double kFloatRoundsToInfinity = 0x1.ffffffp+127;

std::optional<float> toFloat(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= kFloatRoundsToInfinity) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

}  // namespace

bool WeightedSum::add(double score, double credit, double gradePoint) {
    // Score times credit is rounded to double before the grade point joins it.
    const double scoreTimesCredit = score * credit;
    const std::optional<float> total =
        toFloat(scoreTimesCredit * gradePoint + static_cast<double>(total_));
    const std::optional<float> weight = toFloat(credit * gradePoint + static_cast<double>(weight_));
    if (!total || !weight) {
        return false;
    }
    total_ = *total;
    weight_ = *weight;
    return true;
}

std::optional<double> WeightedSum::result() const {
    if (weight_ == 0.0f) {
        return std::nullopt;
    }
    const double quotient = static_cast<double>(total_) / static_cast<double>(weight_);
    return quotient * 0.7;
}

}  // namespace ws
