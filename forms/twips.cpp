// SPDX-License-Identifier: MIT
#include "twips.h"

#include <cmath>

namespace forms {

// The product of a place (single precision) and a whole number of pixels an inch is exact in
// double precision, so the one division is the only rounding before the nearest pixel.
int twipsToPixels(double twips, double pixelsPerInch) {
    return static_cast<int>(std::lround(twips * pixelsPerInch / kTwipsPerInch));
}

PixelRect twipsToPixels(const TwipsRect& rect, double pixelsPerInch, double originLeft,
                        double originTop) {
    const int left = twipsToPixels(originLeft, pixelsPerInch);
    const int top = twipsToPixels(originTop, pixelsPerInch);
    return {twipsToPixels(rect.left, pixelsPerInch) - left,
            twipsToPixels(rect.top, pixelsPerInch) - top,
            twipsToPixels(double{rect.left} + rect.width, pixelsPerInch) - left,
            twipsToPixels(double{rect.top} + rect.height, pixelsPerInch) - top};
}

}  // namespace forms
