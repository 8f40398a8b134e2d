// SPDX-License-Identifier: MIT
// The size a caption shrinks to, against captions that fit up to a known size.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "named_case.h"
#include "text_fit.h"

namespace {

struct FitCase : ws::NamedCase {
    double largest;
    double fitsUpTo;  // the caption fits at this size and below
    double size;
};

class LargestFittingSize : public ::testing::TestWithParam<FitCase> {};

// A toolkit makes a font for each size measured: none larger than the largest, and none off
// the quarter points but the largest itself.
TEST_P(LargestFittingSize, FindsItInQuarterPoints) {
    const FitCase& row = GetParam();
    std::vector<double> measured;
    const double size = forms::largestFittingSize(row.largest, [&](double points) {
        measured.push_back(points);
        return points <= row.fitsUpTo;
    });
    EXPECT_EQ(size, row.size);
    for (const double points : measured) {
        EXPECT_LE(points, row.largest);
        if (points != row.largest) {
            EXPECT_EQ(points * 4, std::floor(points * 4)) << points;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Captions, LargestFittingSize,
    ::testing::Values(FitCase{"FitsWithRoomToSpare", 42, 60, 42},
                      FitCase{"FitsExactly", 42, 42, 42}, FitCase{"AHairTooWide", 42, 41.9, 41.75},
                      FitCase{"UpToAQuarterPoint", 42, 30.5, 30.5},
                      FitCase{"BetweenQuarterPoints", 42, 30.6, 30.5},
                      FitCase{"LargestOffTheQuarterPoints", 14.3, 14.26, 14.25},
                      FitCase{"DownToTheLeast", 42, 1.1, 1}, FitCase{"FitsNowhere", 42, 0.5, 1}),
    ws::RowName{});

}  // namespace
