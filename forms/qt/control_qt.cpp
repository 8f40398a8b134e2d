// SPDX-License-Identifier: MIT
#include "control_qt.h"

#include <QEvent>
#include <QString>

#include "fonts_qt.h"

namespace forms::qt::detail {
namespace {

// A template, because place() comes from Placed while the other calls belong to QWidget, so the
// concrete type is needed to reach both. The calls qualified with QWidget:: go to that class's own
// version, whatever the control's type declares under the same name.
template <typename Control>
void applyCommon(Control& control, const ControlSpec& settings, const QString& name) {
    control.setObjectName(name);
    if (settings.font) {
        control.setFont(font(*settings.font));
    }
    control.place(settings.rect);
    control.QWidget::setVisible(!settings.hidden);
    control.QWidget::setEnabled(!settings.disabled);
}

}  // namespace

// Exactly one widget is made, according to the kind. box_ and label_ stay null for the other
// kinds, and the methods below use that to tell them apart. events_ is a reference, not a copy, so
// each handler is tested when it is about to be called: it may have been emptied since.
QtControl::QtControl(QWidget* parent, const ControlSpec& settings, const NativeEvents& events)
    : events_(events) {
    const QString name = QString::fromUtf8(settings.name);
    switch (settings.kind) {
        case Kind::TextBox:
            box_ = new QtTextBox(parent);
            applyCommon(*box_, settings, name);
            box_->QLineEdit::setText(QString::fromUtf8(settings.text));
            box_->QLineEdit::setReadOnly(settings.readOnly);
            // A cell of the row table gets its accessible name through setNames() instead, since
            // it changes with the row the cell shows.
            if (settings.accessibleName != nullptr && !settings.inTable) {
                box_->setAccessibleName(QString::fromUtf8(settings.accessibleName));
            }
            if (settings.header != nullptr) {
                box_->setHeader(QString::fromUtf8(settings.header));
            }
            box_->reportTo(&events_);
            // Qt emits this signal for selections made by the program too. focusing_ keeps out
            // what setFocus() causes, and hasSelectedText() keeps out a selection being dropped,
            // as clearSelection() does.
            QObject::connect(box_, &QLineEdit::selectionChanged, this, [this] {
                if (!focusing_ && box_->hasSelectedText() && events_.selected) {
                    events_.selected();
                }
            });
            widget_ = box_;
            placed_ = box_;
            break;
        case Kind::Label:
            label_ = new QtLabel(parent);
            applyCommon(*label_, settings, name);
            label_->setText(QString::fromUtf8(settings.text));
            if (settings.selectable) {
                label_->setSelectable();
            }
            if (settings.shrinkToFit && settings.font) {
                label_->setShrinkToFit(*settings.font);
            }
            if (settings.status) {
                label_->setStatus();
            }
            if (settings.elide) {
                label_->setElide();
            }
            widget_ = label_;
            placed_ = label_;
            break;
        case Kind::Button: {
            auto* button = new QtButton(parent);
            applyCommon(*button, settings, name);
            button->setText(QString::fromUtf8(settings.text));
            QObject::connect(button, &QPushButton::clicked, this, [this] {
                if (events_.clicked) {
                    events_.clicked();
                }
            });
            widget_ = button;
            placed_ = button;
            break;
        }
    }
    // The filter sees the focus arriving by whatever route, a click as well as setFocus().
    widget_->installEventFilter(this);
}

void QtControl::setText(const std::string& text) {
    if (box_ != nullptr) {
        box_->setProgramText(text);
    } else if (label_ != nullptr) {
        label_->setCaption(text);
    }
}

void QtControl::setReadOnly(bool readOnly) {
    if (box_ != nullptr) {
        box_->QLineEdit::setReadOnly(readOnly);
    }
}

void QtControl::setNames(std::optional<std::size_t>, const std::string& objectName,
                         const std::string& accessibleName) {
    widget_->setObjectName(QString::fromStdString(objectName));
    if (box_ != nullptr) {
        box_->setAccessibleName(QString::fromStdString(accessibleName));
    }
}

void QtControl::setDescription(const std::string& description) {
    if (box_ != nullptr) {
        box_->setAccessibleDescription(QString::fromStdString(description));
    }
}

// When the focus arrives during the call, a text box reached by Tab or Backtab selects its whole
// text there and then. With "120" in it, selectionChanged comes while focusing_ is still true and
// is not reported as the user's.
void QtControl::setFocus(FocusBy how) {
    focusing_ = true;
    widget_->setFocus(how == FocusBy::Tab       ? Qt::TabFocusReason
                      : how == FocusBy::Backtab ? Qt::BacktabFocusReason
                                                : Qt::OtherFocusReason);
    focusing_ = false;
}

std::string QtControl::selectedText() const {
    if (box_ != nullptr) {
        return box_->selectedText().toStdString();
    }
    if (label_ != nullptr) {
        return label_->selectedText().toStdString();
    }
    return {};
}

void QtControl::clearSelection() {
    if (box_ != nullptr) {
        box_->deselect();
    } else if (label_ != nullptr && label_->hasSelectedText()) {
        label_->setSelection(0, 0);
    }
}

bool QtControl::eventFilter(QObject* watched, QEvent* event) {
    // The report goes out before the widget itself handles the event. The base class returns
    // false, so the widget still gets it.
    if (event->type() == QEvent::FocusIn && events_.focused) {
        events_.focused();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace forms::qt::detail
