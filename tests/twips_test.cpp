// SPDX-License-Identifier: MIT
// Twips to the pixels of the usual DPIs, edge by edge.
#include <gtest/gtest.h>

#include "named_case.h"
#include "twips.h"

namespace {

struct EdgeCase : ws::NamedCase {
    double twips;
    double pixelsPerInch;
    int pixels;
};

class TwipsToPixels : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(TwipsToPixels, RoundsToTheNearestPixel) {
    const EdgeCase& row = GetParam();
    EXPECT_EQ(forms::twipsToPixels(row.twips, row.pixelsPerInch), row.pixels);
}

INSTANTIATE_TEST_SUITE_P(Edges, TwipsToPixels,
                         ::testing::Values(EdgeCase{"FifteenTwipsAPixel", 1050, 96, 70},
                                           EdgeCase{"TenTwipsAPixel", 1050, 144, 105},
                                           EdgeCase{"TwelveTwipsAPixel", 1050, 120, 88},
                                           EdgeCase{"HalfRoundsUp", 22.5, 96, 2},
                                           EdgeCase{"BelowHalfRoundsDown", 22.4, 96, 1},
                                           EdgeCase{"Zero", 0, 96, 0}),
                         ws::RowName{});

// The twips are left, top, width and height, but the pixels are left, top, right and bottom, so
// the last two numbers of each do not correspond directly.
struct RectCase : ws::NamedCase {
    forms::TwipsRect twips;
    double pixelsPerInch;
    double originLeft;
    double originTop;
    forms::PixelRect pixels;
};

class RectToPixels : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectToPixels, RoundsEachEdgeOnItsOwn) {
    const RectCase& row = GetParam();
    EXPECT_EQ(forms::twipsToPixels(row.twips, row.pixelsPerInch, row.originLeft, row.originTop),
              row.pixels);
}

// The origin is taken off both edges: InAContainer has its left at (1050 - 210) / 15 = 56 and its
// right at (1050 + 1275 - 210) / 15 = 141. At 144 DPI the edges 157.5 and 295.5 round to 158 and
// 296.
INSTANTIATE_TEST_SUITE_P(
    Places, RectToPixels,
    ::testing::Values(
        RectCase{"InTheWindow", {1575, 105, 1380, 435}, 96, 0, 0, {105, 7, 197, 36}},
        RectCase{"AtOneAndAHalfTimes", {1575, 105, 1380, 435}, 144, 0, 0, {158, 11, 296, 54}},
        // 0.53 to 1.47 pixels: both edges on pixel 1, though the width is nearly a pixel.
        RectCase{"WidthFromTheEdges", {8, 8, 14, 14}, 96, 0, 0, {1, 1, 1, 1}},
        // The fourth course row in the table, whose corner stands at 210, 1050.
        RectCase{"InAContainer", {1050, 2340, 1275, 330}, 96, 210, 1050, {56, 86, 141, 108}}),
    ws::RowName{});

}  // namespace
