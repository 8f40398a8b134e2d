// SPDX-License-Identifier: MIT
#include "text_fit.h"

#include <cmath>

namespace forms {

double largestFittingSize(double largest, const std::function<bool(double points)>& fits) {
    if (largest <= kLeastFittingPoints || fits(largest)) {
        return largest;
    }
    // In quarter points: `low` fits, or is the least there is; `high` does not fit, or lies
    // above `largest`, which does not.
    constexpr double kSteps = 4;
    double low = kLeastFittingPoints * kSteps;
    double high = std::ceil(largest * kSteps);
    while (high - low > 1) {
        const double middle = std::floor((low + high) / 2);
        (fits(middle / kSteps) ? low : high) = middle;
    }
    return low / kSteps;
}

}  // namespace forms
