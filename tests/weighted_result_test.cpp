// SPDX-License-Identifier: MIT
#include "weighted_result.h"

#include <gtest/gtest.h>

#include "named_case.h"

#include <string>
#include <vector>

#include "course_sheet.h"

namespace ws {
namespace {

// Both fields are text, because the failure cases also need empty and non-numeric ones.
struct Course {
    std::string score;
    std::string credit;
};

// A sheet in score entry with the given courses, each score committed as the window would.
CourseSheet sheetWith(const std::vector<Course>& courses) {
    CourseSheet sheet;
    sheet.setCountText(std::to_string(courses.size()));
    sheet.ApplyCourseCount();
    for (std::size_t i = 0; i < courses.size(); ++i) {
        sheet.setCreditText(i, courses[i].credit);
    }
    // Credits are set before this step and scores after it, once the sheet is in score entry and
    // the entry text stands for the score.
    sheet.PrepareCalculation();
    for (std::size_t i = 0; i < courses.size(); ++i) {
        sheet.setEntryText(i, courses[i].score);
        // Scores that are empty or in no band are committed too; the failure cases expect
        // ComputeResult to report them.
        sheet.CommitScore(i);
    }
    return sheet;
}

// The expected text follows 0.7 * sum(score * credit * grade point) / sum(credit * grade point).
// ExactSums has grade points 4 and 3, so (1440 + 720) / (16 + 9) = 86.4, and 0.7 of that is 60.48.
struct ResultCase : NamedCase {
    std::vector<Course> courses;
    std::string result;
};

class ComputeResultTest : public testing::TestWithParam<ResultCase> {};

TEST_P(ComputeResultTest, ShowsTheSameFifteenDigits) {
    const auto& c = GetParam();
    CourseSheet sheet = sheetWith(c.courses);
    ASSERT_TRUE(sheet.ComputeResult().ok());
    EXPECT_EQ(sheet.resultText(), c.result);
    ASSERT_TRUE(sheet.ComputeResult().ok());
    EXPECT_EQ(sheet.resultText(), c.result) << "computing again gives the same text";
}

// Each figure carries the single-precision sums into its digits; a build that keeps doubles
// in wider registers, contracts to fused multiply-adds, or sums in double shows others.
INSTANTIATE_TEST_SUITE_P(
    Courses, ComputeResultTest,
    testing::Values(
        ResultCase{"ExactSums", {{"90", "4"}, {"80", "3"}}, "60.48"},
        ResultCase{"DoubleQuotientNotExactValue", {{"60", "2"}, {"80", "3"}}, "53.4545454545454"},
        ResultCase{"SingleCourseWeightAboveElevenPointOne", {{"85", "3"}}, "59.4999979551849"},
        ResultCase{"FractionalCreditAndScore", {{"86.5", "1.5"}, {"70", "2"}}, "55.7123034469784"},
        ResultCase{"NegativeCredit", {{"90", "-1"}, {"80", "3"}}, "50.4"},
        ResultCase{"ZeroTotal", {{"0", "2"}}, "0"}),
    RowName{});

// row counts from 0 and names the course that failed. ZeroWeight belongs to the whole sum and not
// to one course, so its cases expect 0.
struct FailureCase : NamedCase {
    std::vector<Course> courses;
    ComputeFailure failure;
    std::size_t row;
};

class ComputeFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(ComputeFailureTest, WritesNothingAndSaysWhere) {
    const auto& c = GetParam();
    CourseSheet sheet = sheetWith(c.courses);
    const auto before = sheet.rows();
    const ComputeOutcome outcome = sheet.ComputeResult();
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.row, c.row);
    // No result has been computed on this sheet yet, so an unwritten result is still empty.
    // KeepsTheEarlierResult covers a sheet that already has one.
    EXPECT_EQ(sheet.resultText(), "");
    EXPECT_EQ(sheet.rows(), before);
}

// The order of checks shows in CreditBeforeScore, where both fields are bad and the credit is
// reported. The limits are those of single precision: 1e-50 becomes a weight of zero, and -1e30 *
// 1e10 = -1e40 is out of range though a double holds it. In SumBeyondSingle each product fits, but
// the second brings the total to -6e38, so row 1 is named.
INSTANTIATE_TEST_SUITE_P(
    Courses, ComputeFailureTest,
    testing::Values(
        FailureCase{"EmptyCredit", {{"90", "4"}, {"80", ""}}, ComputeFailure::CreditNotNumber, 1},
        FailureCase{"EmptyScore", {{"90", "4"}, {"", "3"}}, ComputeFailure::ScoreNotNumber, 1},
        FailureCase{"CreditBeforeScore", {{"", "x"}}, ComputeFailure::CreditNotNumber, 0},
        FailureCase{"ScoreInNoBand", {{"89.5", "4"}}, ComputeFailure::GradePointNotNumber, 0},
        FailureCase{
            "ScoreAboveTop", {{"90", "4"}, {"120", "3"}}, ComputeFailure::GradePointNotNumber, 1},
        FailureCase{"ZeroCredits", {{"90", "0"}, {"80", "0"}}, ComputeFailure::ZeroWeight, 0},
        FailureCase{"CreditsCancel", {{"90", "3"}, {"95", "-3"}}, ComputeFailure::ZeroWeight, 0},
        FailureCase{"WeightUnderflowsToZero", {{"90", "1e-50"}}, ComputeFailure::ZeroWeight, 0},
        FailureCase{"TotalBeyondSingle", {{"-1e30", "1e10"}}, ComputeFailure::Overflow, 0},
        FailureCase{"ProductBeyondDouble", {{"-1e300", "1e300"}}, ComputeFailure::Overflow, 0},
        FailureCase{"WeightBeyondSingle", {{"60", "1e39"}}, ComputeFailure::Overflow, 0},
        FailureCase{
            "SumBeyondSingle", {{"-3e38", "1"}, {"-3e38", "1"}}, ComputeFailure::Overflow, 1}),
    RowName{});

// The magnitude 3.4028235e38 is slightly above the largest float, yet close enough to round to it,
// so the first add succeeds. The second doubles the total and must fail; a plain comparison of the
// double against the float limit would refuse the first as well.
TEST(WeightedSum, RoundsJustBelowFloatMaxDown) {
    WeightedSum sum;
    EXPECT_TRUE(sum.add(-3.4028235e38, 1, 1));
    EXPECT_FALSE(sum.add(-3.4028235e38, 1, 1));
}

TEST(ComputeFailure, KeepsTheEarlierResult) {
    CourseSheet sheet = sheetWith({{"90", "4"}});
    ASSERT_TRUE(sheet.ComputeResult().ok());
    // The empty text is not committed, and ComputeResult still has to notice it.
    sheet.setEntryText(0, "");
    EXPECT_EQ(sheet.ComputeResult().failure, ComputeFailure::ScoreNotNumber);
    EXPECT_EQ(sheet.resultText(), "63");
}

// The refused row has a valid weight of 1e300 * 1 as a double but a product beyond double range.
// Had either sum taken anything from it, the result would no longer be exactly 90 * 0.7.
TEST(WeightedSum, FailedRowLeavesSumsAlone) {
    WeightedSum sum;
    ASSERT_TRUE(sum.add(90, 4, 4));
    ASSERT_FALSE(sum.add(1e300, 1e300, 1));
    EXPECT_EQ(sum.result(), 90 * 0.7);
}

}  // namespace
}  // namespace ws
