// SPDX-License-Identifier: MIT
// The row table's view in the Qt forms layer: a scroll area over one tall container of the
// rows in view.
#pragma once

#include <QScrollArea>
#include <QScrollBar>
#include <QString>

#include <cstddef>
#include <memory>
#include <span>

#include "forms_runtime.h"
#include "native_form.h"
#include "placed_qt.h"
#include "row_table.h"

namespace forms::qt::detail {

// The row table's scrolling area. Its rows stand in one tall container that the scroll bar
// moves; the native controls of the rows in view are children of it, each at its row's place.
class TableArea final : public QScrollArea, public TableView {
  public:
    TableArea(QWidget* window, const TwipsRect& area);

    std::unique_ptr<NativeControl> makeCell(const ControlSpec& column, std::size_t order,
                                            const NativeEvents& events) override;
    void setContentHeight(float twips) override;
    float scrollTop() const override {
        return static_cast<float>(verticalScrollBar()->value() * kTwipsPerPixel);
    }
    float viewHeight() const override {
        return static_cast<float>(contentsRect().height() * kTwipsPerPixel);
    }
    void scrollTo(float twips) override { verticalScrollBar()->setValue(belowTop(twips)); }
    void setRowCount(std::size_t rows) override {
        setAccessibleDescription(QStringLiteral("共%1门课程").arg(rows));
    }
    void moveCells(std::span<const CellMove> moves) override;

  protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    // Qt's own moves of the focus go up to the window, which leaves them to the core; not
    // QScrollArea's way, which would also scroll to the field that had the focus.
    bool focusNextPrevChild(bool next) override {
        return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
    }

  private:
    // Pixels below the table's top, each edge rounded as the controls' are.
    int belowTop(double twips) const { return toPixels(area_.top + twips) - toPixels(area_.top); }

    TwipsRect area_;
    Container* rows_;
    float content_ = 0;
};

}  // namespace forms::qt::detail
