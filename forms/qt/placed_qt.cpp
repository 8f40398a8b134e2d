// SPDX-License-Identifier: MIT
#include "placed_qt.h"

namespace forms::qt {

int toPixels(double twips) {
    return twipsToPixels(twips, kPixelsPerInch);
}

// The rectangle's width and height come out of the converted edges, so they agree with the edges'
// rounding.
QRect toPixels(const TwipsRect& rect, QPointF origin) {
    const PixelRect pixels = twipsToPixels(rect, kPixelsPerInch, origin.x(), origin.y());
    return {pixels.left, pixels.top, pixels.width(), pixels.height()};
}

void Placed::place(const TwipsRect& rect) {
    twips_ = rect;
    // A control directly in the window keeps the origin (0, 0). One in a container whose origin is
    // 1500 twips down, placed at 1800, stands 20 pixels below that container's top.
    const auto* container = dynamic_cast<const Container*>(self_->parentWidget());
    self_->setGeometry(toPixels(rect, container != nullptr ? container->origin() : QPointF()));
}

void Placed::moveTop(float top) {
    TwipsRect rect = twips_;
    rect.top = top;
    place(rect);
}

}  // namespace forms::qt
