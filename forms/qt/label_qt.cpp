// SPDX-License-Identifier: MIT
#include "label_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "fonts_qt.h"
#include "text_fit.h"

namespace forms::qt {
namespace {

// How far the first line must rise for its baseline to stand 7/8 of an em below the top.
int firstBaselineLift(const QFont& font) {
    const qreal em = QFontInfo(font).pixelSize();
    const qreal lift = QFontMetricsF(font).ascent() - em * 7 / 8;
    return std::max(0, static_cast<int>(std::lround(lift)));
}

// The status as assistive technologies meet it. Qt 6.4 offers them no live region, and a
// screen reader on AT-SPI (Orca) speaks no change of a label it is not on; a notification it
// speaks, role and text, each time one shows. The label is one, named by its caption as any
// label is, and shows again with each new caption.
class StatusAccessible final : public QAccessibleWidget {
  public:
    explicit StatusAccessible(QtLabel* label)
        : QAccessibleWidget(label, QAccessible::Notification) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(which);
    }
};

QAccessibleInterface* statusAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(QtLabel::staticMetaObject.className())) {
        if (auto* label = static_cast<QtLabel*>(object); label->status()) {
            return new StatusAccessible(label);
        }
    }
    return nullptr;  // Qt's own, as for any label
}

}  // namespace

QtLabel::QtLabel(QWidget* parent) : QLabel(parent), Placed(this) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void QtLabel::setCaption(const std::string& caption) {
    const QString text = QString::fromStdString(caption);
    if (largest_) {
        // The largest size, to a quarter point, at which the whole caption fits the width.
        QFont f = qt::font(*largest_);
        const qreal width = QLabel::width();
        f.setPointSizeF(largestFittingSize(largest_->points, [&](double points) {
            f.setPointSizeF(points);
            return QFontMetricsF(f).horizontalAdvance(text) <= width;
        }));
        setFont(f);
    }
    setText(text);
    if (status_ && !text.isEmpty() && isVisible()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void QtLabel::setSelectable() {
    selectable_ = true;
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::NoFocus);  // which selecting by mouse would have made click focus
    setContentsMargins(0, -firstBaselineLift(QLabel::font()), 0, 0);
}

void QtLabel::setShrinkToFit(const FontSpec& largest) {
    largest_ = largest;
}

void QtLabel::setElide() {
    elide_ = true;
    setWordWrap(false);
}

void QtLabel::setStatus() {
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(&statusAccessible);
        return true;
    }();
    status_ = true;
}

// QLabel draws selectable text itself; raising its contents puts the first baseline where
// the layout's face has it.
void QtLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (selectable_ && event->type() == QEvent::FontChange) {
        setContentsMargins(0, -firstBaselineLift(QLabel::font()), 0, 0);
    }
}

// Qt 6.4's label offers a context menu for links only; without the focus, this menu is the
// way to copy a selection. Its texts are Qt's own, translated with Qt's.
void QtLabel::contextMenuEvent(QContextMenuEvent* event) {
    if (!selectable_) {
        QLabel::contextMenuEvent(event);
        return;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy =
        menu->addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this,
                        [this] { QGuiApplication::clipboard()->setText(selectedText()); });
    copy->setEnabled(hasSelectedText());
    QAction* all =
        menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this,
                        [this] { setSelection(0, static_cast<int>(text().size())); });
    all->setEnabled(!text().isEmpty());
    menu->popup(event->globalPos());
    event->accept();
}

void QtLabel::paintEvent(QPaintEvent* event) {
    if (selectable_) {
        QLabel::paintEvent(event);
        return;
    }
    const QFont& shownFont = QLabel::font();
    const QFontMetricsF metrics(shownFont);
    const qreal em = QFontInfo(shownFont).pixelSize();
    QString shown = text();
    if (metrics.horizontalAdvance(u' ') < em / 2) {
        shown.replace(u' ', QChar(0x2002));  // EN SPACE: half an em by definition
    }
    const QRect area = rect().adjusted(0, -firstBaselineLift(shownFont), 0, 0);
    if (elide_) {
        shown = metrics.elidedText(shown, Qt::ElideRight, area.width());
    }
    QTextLayout layout(shown, shownFont, this);
    QTextOption option(alignment());
    option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (qreal top = 0;; top += em) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, top));
    }
    layout.endLayout();
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, area.topLeft());
}

}  // namespace forms::qt
