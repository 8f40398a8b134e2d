// SPDX-License-Identifier: MIT
#include "grade_point_scale.h"

#include <gtest/gtest.h>

#include "named_case.h"

#include <string>

#include "course_sheet.h"

namespace ws {
namespace {

struct ScoreCase : NamedCase {
    std::string score;
    std::string gradePoint;  // written into a row whose grade point read "9" before
};

class CommitScoreTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(CommitScoreTest, WritesTheBandsGradePoint) {
    const auto& c = GetParam();
    CourseSheet sheet;
    sheet.setEntryText(0, "80");
    sheet.CommitScore(0);
    ASSERT_EQ(sheet.rows()[0].gradePointText, "3");
    sheet.setEntryText(0, c.score);
    sheet.CommitScore(0);
    EXPECT_EQ(sheet.rows()[0].gradePointText, c.gradePoint);
}

// Every band edge, the gaps between bands, and texts that are no number. The row graded
// "3" by a score of 80 before shows what a new text keeps or replaces.
INSTANTIATE_TEST_SUITE_P(
    Scores, CommitScoreTest,
    testing::Values(
        ScoreCase{"Top", "100", "4"}, ScoreCase{"Ninety", "90", "4"},
        ScoreCase{"NinetyFive", "95", "4"}, ScoreCase{"EightyNine", "89", "3.7"},
        ScoreCase{"EightyFive", "85", "3.7"}, ScoreCase{"EightyFour", "84", "3.3"},
        ScoreCase{"EightyTwo", "82", "3.3"}, ScoreCase{"EightyOne", "81", "3"},
        ScoreCase{"SeventyEight", "78", "3"}, ScoreCase{"SeventySeven", "77", "2.7"},
        ScoreCase{"SeventyFive", "75", "2.7"}, ScoreCase{"SeventyFour", "74", "2.3"},
        ScoreCase{"SeventyTwo", "72", "2.3"}, ScoreCase{"SeventyOne", "71", "2"},
        ScoreCase{"SixtyEight", "68", "2"}, ScoreCase{"SixtySeven", "67", "1.5"},
        ScoreCase{"SixtyFour", "64", "1.5"}, ScoreCase{"SixtyThree", "63", "1"},
        ScoreCase{"Zero", "0", "1"}, ScoreCase{"Negative", "-5", "1"},
        ScoreCase{"FractionInBand", "86.5", "3.7"},
        ScoreCase{"FullWidth", "\xEF\xBC\x99\xEF\xBC\x95", "4"},  // "９５"
        // A number in no band empties the grade point instead of keeping another score's.
        ScoreCase{"AboveTop", "101", ""}, ScoreCase{"GapBelowNinety", "89.5", ""},
        ScoreCase{"GapAboveSixtyThree", "63.5", ""}, ScoreCase{"GapAboveSeventyOne", "71.5", ""},
        ScoreCase{"JustAboveSixtyThree", "63.0001", ""},
        // No number: the grade point stays as it was.
        ScoreCase{"Empty", "", "3"}, ScoreCase{"Letters", "abc", "3"},
        ScoreCase{"Chinese", "优秀", "3"}),
    RowName{});

TEST(GradePointScale, HasNoGradePointBelowOne) {
    EXPECT_EQ(GradePointScale(-1e300), 1.0);
    EXPECT_EQ(GradePointScale(1e300), std::nullopt);
}

}  // namespace
}  // namespace ws
