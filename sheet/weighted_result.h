// SPDX-License-Identifier: MIT
// The weighted figure: [sum(score x credit x grade point) / sum(credit x grade point)] x 70%.
//
// The two sums are single precision and everything else double precision, never wider: that
// is how the figure has always been computed, and its 15 shown digits carry the single
// precision rounding. The build pins the arithmetic (SSE doubles, no contraction) so that
// every platform shows the same digits.
#pragma once

#include <cstddef>
#include <optional>

namespace ws {

// Why a computation wrote no result. The first three name a field of the row in
// ComputeOutcome::row that is not a number; the grade point is empty when its score fell in
// no band of the scale.
enum class ComputeFailure {
    None,
    CreditNotNumber,
    ScoreNotNumber,
    GradePointNotNumber,
    ZeroWeight,
    Overflow,
};

struct ComputeOutcome {
    ComputeFailure failure = ComputeFailure::None;
    std::size_t row = 0;  // meaningful for the three not-a-number failures only

    bool ok() const { return failure == ComputeFailure::None; }
};

// The two running sums, fed row by row in order.
class WeightedSum {
  public:
    // False, with the sums left as they were, when a product or a sum leaves the finite range
    // of its precision.
    bool add(double score, double credit, double gradePoint);

    // Empty when the weight is zero.
    std::optional<double> result() const;

  private:
    float total_ = 0.0f;
    float weight_ = 0.0f;
};

}  // namespace ws
