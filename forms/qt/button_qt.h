// SPDX-License-Identifier: MIT
// The button of the Qt forms layer: a QPushButton whose caption wraps, clicked by Enter too.
#pragma once

#include <QPushButton>

#include "placed_qt.h"

namespace forms::qt {

// A button whose caption wraps onto several lines when it is wider than the button, and whose
// caption taller than the button is centred by its ink. Enter, like Space, clicks it while it
// has the focus.
class QtButton : public QPushButton, public Placed {
    Q_OBJECT
  public:
    explicit QtButton(QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace forms::qt
