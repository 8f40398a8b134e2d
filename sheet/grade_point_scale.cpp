// SPDX-License-Identifier: MIT
#include "grade_point_scale.h"

#include <algorithm>
#include <iterator>

namespace ws {
namespace {

struct Band {
    double low;
    double high;
    double gradePoint;
};

// Every score not above 63 weighs with it.
constexpr double kLowest = 1.0;

// Both bounds are inclusive, so a fraction between one band's top and the next one's bottom
// belongs to no band at all.
constexpr Band kBands[] = {
    {90, 100, 4.0}, {85, 89, 3.7}, {82, 84, 3.3}, {78, 81, 3.0},
    {75, 77, 2.7},  {72, 74, 2.3}, {68, 71, 2.0}, {64, 67, 1.5},
};

}  // namespace

std::optional<double> GradePointScale(double score) {
    if (score <= 63) {
        return kLowest;
    }
    const auto* band = std::find_if(std::begin(kBands), std::end(kBands), [score](const Band& b) {
        return score >= b.low && score <= b.high;
    });
    if (band == std::end(kBands)) {
        return std::nullopt;
    }
    return band->gradePoint;
}

bool IsGradePoint(double gradePoint) {
    return gradePoint == kLowest ||
           std::any_of(std::begin(kBands), std::end(kBands),
                       [gradePoint](const Band& b) { return b.gradePoint == gradePoint; });
}

}  // namespace ws
