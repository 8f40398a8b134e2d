// SPDX-License-Identifier: MIT
// A native control of the Qt forms layer as the form core drives it, whichever of the text box,
// the label and the button it is, in the window or in the row table's rows.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <string>

#include "button_qt.h"
#include "forms_runtime.h"
#include "label_qt.h"
#include "native_form.h"
#include "placed_qt.h"
#include "text_box_qt.h"

namespace forms::qt::detail {

// A native control: a QtTextBox, a QtLabel or a QtButton, in the window or, for the row
// table, in the table's container of rows.
class QtControl final : public QObject, public NativeControl {
  public:
    QtControl(QWidget* parent, const ControlSpec& settings, const NativeEvents& events);
    ~QtControl() override { delete widget_; }
    QtControl(const QtControl&) = delete;
    QtControl& operator=(const QtControl&) = delete;

    void setText(const std::string& text) override;
    void setTop(float top) override { placed_->moveTop(top); }
    void setShown(bool shown) override { widget_->setVisible(shown); }
    void setEnabled(bool enabled) override { widget_->setEnabled(enabled); }
    void setReadOnly(bool readOnly) override;
    void setNames(std::optional<std::size_t> row, const std::string& objectName,
                  const std::string& accessibleName) override;
    void setDescription(const std::string& description) override;
    void setToolTip(const std::string& text) override {
        widget_->setToolTip(QString::fromStdString(text));
    }
    void setFocus(FocusBy how) override;
    bool canTakeFocus() const override {
        return (widget_->focusPolicy() & Qt::TabFocus) != 0 && widget_->isEnabled() &&
               widget_->isVisibleTo(widget_->window());
    }
    std::string selectedText() const override;
    void clearSelection() override;
    QWidget* widget() const { return widget_.data(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const NativeEvents& events_;
    QPointer<QWidget> widget_;  // gone first when the window goes
    QtTextBox* box_ = nullptr;
    QtLabel* label_ = nullptr;
    Placed* placed_ = nullptr;
    bool focusing_ = false;  // the selection Tab makes is no user's
};

}  // namespace forms::qt::detail
