// SPDX-License-Identifier: MIT
#include "form_window_qt.h"

#include <QApplication>
#include <QKeyEvent>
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

namespace {

// A key as the form's table of keys names it. Qt reports Shift+Tab as Backtab.
KeyPress keyPressOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    KeyPress press{.shift = held.testFlag(Qt::ShiftModifier),
                   .control = held.testFlag(Qt::ControlModifier),
                   .alt = held.testFlag(Qt::AltModifier),
                   .meta = held.testFlag(Qt::MetaModifier)};
    switch (event.key()) {
        case Qt::Key_Backtab:
            press.shift = true;
            [[fallthrough]];
        case Qt::Key_Tab:
            press.name = KeyPress::Name::Tab;
            break;
        case Qt::Key_PageUp:
            press.name = KeyPress::Name::PageUp;
            break;
        case Qt::Key_PageDown:
            press.name = KeyPress::Name::PageDown;
            break;
        case Qt::Key_C:
            press.name = KeyPress::Name::C;
            break;
        case Qt::Key_Insert:
            press.name = KeyPress::Name::Insert;
            break;
        default:
            break;
    }
    return press;
}

}  // namespace

// Qt moves the focus of itself by Tab, which the form takes in eventFilter(), and from a
// focused control that is hidden or disabled, which the core passes on.
bool FormWidget::focusNextPrevChild(bool) {
    return true;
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
            const QWidget* focused = QApplication::focusWidget();
            if (widget != (focused != nullptr ? focused : this)) {
                return false;  // passed on by the control that had it
            }
            return form_.key(keyPressOf(*static_cast<QKeyEvent*>(event)));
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
