// SPDX-License-Identifier: MIT
#include "button_qt.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>

namespace forms::qt {

QtButton::QtButton(QWidget* parent) : QPushButton(parent), Placed(this) {
    // Every button is in the Tab order and takes the focus when clicked, on every platform;
    // and no button is a default one, which would answer Enter pressed anywhere in its
    // dialog.
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    setDefault(false);
}

// Qt's push button answers Enter only when it is a default button.
void QtButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void QtButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QFontMetricsF metrics(font());
    if (metrics.height() <= textArea.height() ||
        metrics.horizontalAdvance(text()) > textArea.width()) {
        painter.drawItemText(textArea, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                             text(), QPalette::ButtonText);
        return;
    }
    // A line taller than the button (CE's large caption) centred by its line would stand as
    // low as the face's descent is deep, and lose its foot under the frame: its ink is centred
    // instead.
    const QRectF ink = metrics.tightBoundingRect(text());
    const QPointF centre = QRectF(textArea).center();
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(QPointF(centre.x() - metrics.horizontalAdvance(text()) / 2,
                             std::round(centre.y() - ink.center().y())),
                     text());
}

}  // namespace forms::qt
