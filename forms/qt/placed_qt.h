// SPDX-License-Identifier: MIT
// Where a Qt control stands: its place in twips, kept, and the pixels that follow from it at 96
// logical pixels an inch; and the containers whose controls are placed in window twips all the
// same.
#pragma once

#include <QPointF>
#include <QRect>
#include <QWidget>

#include "forms_runtime.h"
#include "twips.h"

namespace forms::qt {

// 96 logical pixels an inch, 15 twips a pixel; Qt's own high-DPI scaling does the rest.
inline constexpr double kPixelsPerInch = 96;
inline constexpr double kTwipsPerPixel = kTwipsPerInch / kPixelsPerInch;
// Each edge rounded on its own (twips.h); a place taken relative to an origin given in twips,
// as a control in a container is placed.
int toPixels(double twips);
QRect toPixels(const TwipsRect& rect, QPointF origin = {});

// A container of controls: it says where its own top left corner stands in the window, so
// that the controls in it are placed in window twips all the same.
class Container : public QWidget {
  public:
    Container(double originLeft, double originTop) : origin_(originLeft, originTop) {}
    QPointF origin() const { return origin_; }

  private:
    QPointF origin_;
};

// A control that keeps the place it was given in twips; its pixels follow from it.
class Placed {
  public:
    explicit Placed(QWidget* self) : self_(self) {}
    const TwipsRect& twips() const { return twips_; }
    void place(const TwipsRect& rect);
    void moveTop(float top);

  private:
    QWidget* self_;
    TwipsRect twips_;
};

}  // namespace forms::qt
