// SPDX-License-Identifier: MIT
#include "table_area_qt.h"

#include <algorithm>

#include "control_qt.h"

namespace forms::qt::detail {

TableArea::TableArea(QWidget* window, const TwipsRect& area)
    : QScrollArea(window), area_(area), rows_(new Container(area.left, area.top)) {
    setObjectName(QStringLiteral("RowTable"));
    setAccessibleName(QStringLiteral("课程表"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setGeometry(toPixels(area));
    // The container was made without a parent; from here the scroll area owns it and deletes it.
    // setWidget() also turns on its background fill, so the fill can only be switched off after
    // this call.
    setWidget(rows_);
    // The table is part of the window's face, not a panel of its own.
    viewport()->setAutoFillBackground(false);
    rows_->setAutoFillBackground(false);
    setContentHeight(0);
}

std::unique_ptr<NativeControl> TableArea::makeCell(const ControlSpec& column, std::size_t,
                                                   const NativeEvents& events) {
    // A cell starts out hidden, whatever its column says, so it does not show before it is placed.
    ControlSpec hidden = column;
    hidden.hidden = true;
    hidden.name = "";
    return std::make_unique<QtControl>(rows_, hidden, events);
}

// The container is at least as high as the view, so 100 pixels of rows in a view of 300 still give
// 300. The height asked for is kept in content_, since resizeEvent() must work this out again when
// the view changes.
void TableArea::setContentHeight(float twips) {
    content_ = twips;
    rows_->resize(toPixels(area_.width), std::max(belowTop(twips), contentsRect().height()));
}

// The widgets' order among their siblings, which their accessible children follow.
void TableArea::moveCells(std::span<const CellMove> moves) {
    for (const CellMove& move : moves) {
        QWidget* cell = static_cast<QtControl*>(move.cell)->widget();
        if (move.after == nullptr) {
            cell->lower();
            continue;
        }
        // Read afresh for each move, as earlier moves have already changed the order. The cast
        // further down relies on the container having only widgets as children.
        const QObjectList& siblings = rows_->children();
        const QObject* after = static_cast<QtControl*>(move.after)->widget();
        auto next = std::find(siblings.begin(), siblings.end(), after);
        if (next != siblings.end()) {
            ++next;
        }
        if (next != siblings.end() && *next == cell) {
            continue;
        }
        // With siblings A, B, C, moving C after A finds B next and stacks C under B, giving A, C,
        // B. Where nothing follows, raising the cell makes it last.
        if (next == siblings.end()) {
            cell->raise();
        } else {
            cell->stackUnder(static_cast<QWidget*>(*next));
        }
    }
}

void TableArea::scrollContentsBy(int dx, int dy) {
    // The base class moves the container first, so the table is told once the rows have shifted.
    QScrollArea::scrollContentsBy(dx, dy);
    if (table() != nullptr) {
        table()->scrolled();
    }
}

void TableArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    setContentHeight(content_);
    if (table() != nullptr) {
        table()->scrolled();
    }
}

}  // namespace forms::qt::detail
