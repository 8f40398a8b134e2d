// SPDX-License-Identifier: MIT
// Twips to pixels, the one rounding every toolkit's layer uses: each edge of a place rounded on
// its own to the nearest pixel, so that controls that meet in twips meet in pixels, however
// many pixels an inch has.
#pragma once

#include "forms_runtime.h"

namespace forms {

inline constexpr double kTwipsPerInch = 1440;

// A place in whole pixels, by its edges.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

// The pixel nearest to an edge `twips` from the origin; a half rounds away from zero.
int twipsToPixels(double twips, double pixelsPerInch);
// A place taken relative to an origin given in twips, which is rounded the same way: a control
// inside a container stands where it would stand in the window, less the container's corner.
PixelRect twipsToPixels(const TwipsRect& rect, double pixelsPerInch, double originLeft = 0,
                        double originTop = 0);

}  // namespace forms
