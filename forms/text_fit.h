// SPDX-License-Identifier: MIT
// The size a caption is drawn at when it may shrink to fit its control: the search every
// toolkit's layer runs, whatever it measures the caption with.
#pragma once

#include <functional>

namespace forms {

// The smallest size a caption shrinks to, in points, even where it does not fit there.
inline constexpr double kLeastFittingPoints = 1;

// The largest size at which `fits` holds: `largest` itself where it does, otherwise the
// largest whole quarter point below it at which it does, or kLeastFittingPoints where none
// above that does. `fits` is taken to hold at every size below one at which it holds, so that
// a handful of measurements find the size.
double largestFittingSize(double largest, const std::function<bool(double points)>& fits);

}  // namespace forms
