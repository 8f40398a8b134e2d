// SPDX-License-Identifier: MIT
// The form of the Qt forms layer: its window, which takes the keys and presses that are the
// form's, the controls it makes and the row table's view, and the message box.
// makeForm() of forms_qt.h makes one.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <string>

#include "forms_qt.h"
#include "forms_runtime.h"
#include "native_form.h"
#include "table_area_qt.h"

namespace forms::qt::detail {

class QtForm;

// The window: the keys pressed in any of its controls, which the core takes where they are the
// form's (Tab, the Page keys, the copy keys), and the mouse pressed anywhere in it, which it
// watches for the whole application.
class FormWidget final : public QWidget {
  public:
    explicit FormWidget(QtForm& form);

  protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QtForm& form_;
};

class QtForm final : public NativeForm {
  public:
    explicit QtForm(const FormSpec& settings);
    ~QtForm() override = default;
    QtForm(const QtForm&) = delete;
    QtForm& operator=(const QtForm&) = delete;

    std::unique_ptr<NativeControl> makeControl(const ControlSpec& settings, std::size_t order,
                                               const NativeEvents& events) override;
    TableView& makeTableView() override;
    void showMessageBox(const std::string& text, MessageBoxStyle style,
                        const std::string& title) override;
    void show() override { window_->show(); }
    void close() override { window_->close(); }

    void copyToClipboard(const std::string& text) override {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }

    QWidget* window() const { return window_.get(); }
    bool key(const KeyPress& press) const { return host().key(press); }
    void pressed() const { host().pressed(); }

  private:
    FormSpec settings_;
    std::unique_ptr<QWidget> window_;
    TableArea* tableArea_ = nullptr;
};

MessageBoxHandler& messageBoxHandler();

}  // namespace forms::qt::detail
