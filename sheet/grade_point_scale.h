// SPDX-License-Identifier: MIT
// The fixed scale that turns a score into the grade point it weighs with.
#pragma once

#include <optional>

namespace ws {

// The grade point of a score, or empty for a score that lies in no band: above 100, or with
// a fraction that falls into a gap between two bands (63.5, 89.5, ...). Every score not above
// 63 weighs with 1, negative ones included: there is no grade point below 1.
std::optional<double> GradePointScale(double score);

// Whether the scale gives this grade point to some score.
bool IsGradePoint(double gradePoint);

}  // namespace ws
