// SPDX-License-Identifier: MIT
#include "form_window_qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTranslator>

#include <utility>

#include "control_qt.h"
#include "fonts_qt.h"
#include "form_core.h"
#include "label_qt.h"
#include "placed_qt.h"

namespace forms::qt {
namespace detail {

MessageBoxHandler& messageBoxHandler() {
    static MessageBoxHandler handler;
    return handler;
}

FormWidget::FormWidget(QtForm& form)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      form_(form) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool FormWidget::focusNextPrevChild(bool next) {
    return OwnWrite::underway() || form_.key(next ? Key::Tab : Key::Backtab);
}

bool FormWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // Once, to the widget under the pointer: a press a widget leaves passes on to its
            // parents, each of which sees it again.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const auto* label = qobject_cast<QtLabel*>(widget);
            if (widget->childAt(mouse->position().toPoint()) == nullptr &&
                (label == nullptr || !label->selectable())) {
                form_.pressed();
            }
            return false;
        }
        case QEvent::KeyPress: {
            // Once, from the control that has the focus, or the window while none has it: a key
            // a widget leaves passes on to its parents.
            const QWidget* focused = QApplication::focusWidget();
            if (widget != (focused != nullptr ? focused : this)) {
                return false;
            }
            const auto* press = static_cast<QKeyEvent*>(event);
            if (press->matches(QKeySequence::Copy)) {
                return form_.key(Key::Copy);
            }
            if ((press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                (press->key() == Qt::Key_PageDown || press->key() == Qt::Key_PageUp)) {
                return form_.key(press->key() == Qt::Key_PageDown ? Key::PageDown : Key::PageUp);
            }
            return false;
        }
        default:
            return false;
    }
}

QtForm::QtForm(const FormSpec& settings)
    : settings_(settings), window_(std::make_unique<FormWidget>(*this)) {
    window_->setObjectName(QString::fromUtf8(settings.name));
    window_->setWindowTitle(QString::fromUtf8(settings.title));
    window_->setFont(font(settings.font));
    window_->resize(toPixels(settings.client).size());
    // The frame may grow, and what grows stays empty; it never shrinks below the layout, which
    // would leave commands, the result and the last rows out of reach.
    window_->setMinimumSize(window_->size());
}

std::unique_ptr<NativeControl> QtForm::makeControl(const ControlSpec& settings, std::size_t,
                                                   const NativeEvents& events) {
    // A caption shrinks from the form's interface font when the layout gives none.
    ControlSpec made = settings;
    if (settings.shrinkToFit && !settings.font) {
        made.font = settings_.font;
    }
    return std::make_unique<QtControl>(window_.get(), made, events);
}

TableView& QtForm::makeTableView() {
    if (tableArea_ == nullptr) {
        tableArea_ = new TableArea(window_.get(), settings_.table);
    }
    return *tableArea_;
}

void QtForm::showMessageBox(const std::string& text, MessageBoxStyle style,
                            const std::string& title) {
    if (const MessageBoxHandler& handler = messageBoxHandler()) {
        handler(window_.get(), QString::fromStdString(text), style, QString::fromStdString(title));
    } else {
        QMessageBox box(
            style == MessageBoxStyle::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
            QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
            window_.get());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    host().messageBoxClosed();
}

}  // namespace detail

std::unique_ptr<Form> makeForm(const FormSpec& settings) {
    return forms::makeForm(settings, std::make_unique<detail::QtForm>(settings));
}

QWidget* widgetOf(Form& form) {
    return static_cast<detail::QtForm&>(nativeOf(form)).window();
}

RowTable* tableOf(Form& form) {
    return forms::tableOf(form);
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    detail::messageBoxHandler() = std::move(handler);
}

void installTranslations(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace forms::qt
