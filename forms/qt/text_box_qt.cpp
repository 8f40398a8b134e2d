// SPDX-License-Identifier: MIT
#include "text_box_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>

#include <algorithm>

namespace forms::qt {
namespace {

// What assistive technologies read from and do to a text box. Reads go straight to the line edit,
// so nothing is cached here and no answer can go stale. Every change of the text, whether a new
// value, an insertion, a deletion or a replacement, ends in edit(), the one place that refuses it
// for a read-only box.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
  public:
    explicit TextBoxAccessible(QtTextBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The result is an untyped pointer, so each cast must pick the matching base before the type
    // is lost; returning plain this would hand the caller the wrong part of the object.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override {
        // An empty box falls through to the base class's answer.
        if (which == QAccessible::Value && !box()->QLineEdit::text().isEmpty()) {
            return box()->QLineEdit::text();
        }
        return QAccessibleWidget::text(which);
    }

    void setText(QAccessible::Text which, const QString& text) override {
        if (which == QAccessible::Value) {
            edit(text);
        } else {
            QAccessibleWidget::setText(which, text);
        }
    }

    // The column's header, which a screen reader speaks with the box's own name. Qt relates
    // a label to its buddy only, and a header heads a whole column of boxes.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related =
            QAccessibleWidget::relations(match);
        // Paired, as Qt pairs a buddy's label, with what the other object is to this one.
        if (QWidget* header = box()->header(); header != nullptr && (match & QAccessible::Label)) {
            // A header without an accessible interface is left out, so the list never has a null
            // entry.
            if (QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(header)) {
                related.append({heading, QAccessible::Label});
            }
        }
        return related;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = box()->isReadOnly();
        state.editable = !box()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // Selection and cursor
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // Without a selection, or for an index other than 0, both ends stay 0. A line edit has one
        // selection at most, so 0 is the only index that means anything here.
        if (index == 0 && box()->hasSelectedText()) {
            *start = box()->selectionStart();
            *end = box()->selectionEnd();
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            box()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            // The interface gives an end, QLineEdit wants a length: 2 to 5 becomes start 2, length
            // 3.
            box()->setSelection(start, end - start);
        }
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    // Text and geometry
    QString text(int start, int end) const override {
        // The end is exclusive. Reversed bounds need the check, because mid() takes a length of -1
        // as everything up to the end of the text.
        return start > end ? QString() : box()->QLineEdit::text().mid(start, end - start);
    }
    int characterCount() const override {
        return static_cast<int>(box()->QLineEdit::text().size());
    }
    QRect characterRect(int offset) const override {
        const QRect rect = box()->characterRect(offset);
        // An empty rectangle marks an offset with no character and is passed on as it is; others
        // move from the box's coordinates to the screen's.
        return rect.isEmpty() ? rect : rect.translated(box()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        // The line edit scrolls to keep its cursor in view. Visiting the end first and the start
        // last leaves the start visible even when the whole range is too wide. The cursor stays at
        // the start.
        box()->setCursorPosition(end);
        box()->setCursorPosition(start);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;  // a line edit has no text attributes
        return {};
    }

    // Editing
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        QString edited = box()->QLineEdit::text();
        const auto size = static_cast<int>(edited.size());
        // The start is clamped first because it is the lower bound for the end, which keeps the
        // length from going negative. In "abcd", a range of 3 to 9 becomes 3 to 4 and replaces
        // only the "d". An insertion arrives with both ends equal and removes nothing.
        start = std::clamp(start, 0, size);
        end = std::clamp(end, start, size);
        edit(edited.replace(start, end - start, text));
    }

  private:
    QtTextBox* box() const { return static_cast<QtTextBox*>(widget()); }
    void edit(const QString& text) {
        if (!box()->isReadOnly()) {
            // This does not set settingProgramText_, so the change is reported through
            // reportEdit() just as typing is. It replaces the whole text, which also puts the
            // cursor at the end and clears the undo history.
            box()->QLineEdit::setText(text);
        }
    }
};

QAccessibleInterface* textBoxAccessible(const QString& className, QObject* object) {
    // Qt asks the factory about objects of other classes too; null leaves those to other factories
    // or to Qt itself.
    if (className == QLatin1String(QtTextBox::staticMetaObject.className())) {
        return new TextBoxAccessible(static_cast<QtTextBox*>(object));
    }
    return nullptr;
}

}  // namespace

QtTextBox::QtTextBox(QWidget* parent) : QLineEdit(parent), Placed(this) {
    // The static's initialiser runs once, when the first box is made, so further boxes do not
    // install the factory again.
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(&textBoxAccessible);
        return true;
    }();
}

// One connection, made only for a box with a receiver: every change of the text passes
// through textChanged, however it was made.
void QtTextBox::reportTo(const NativeEvents* events) {
    // Passing null later stops the reports but leaves the connection in place. A receiver set
    // after that comes through here again, and UniqueConnection keeps it from being connected
    // twice. Only the pointer is kept, so the events must outlive their use by the box.
    if (events != nullptr && events_ == nullptr) {
        connect(this, &QLineEdit::textChanged, this, &QtTextBox::reportEdit, Qt::UniqueConnection);
    }
    events_ = events;
}

bool QtTextBox::reporting() const {
    return events_ != nullptr && (events_->changed || events_->focused);
}

void QtTextBox::setProgramText(const std::string& text) {
    // textChanged is emitted inside setText(), so reportEdit() runs while the flag is up and does
    // not report the program's own text as an edit.
    settingProgramText_ = true;
    QLineEdit::setText(QString::fromStdString(text));
    settingProgramText_ = false;
}

void QtTextBox::reportEdit(const QString& text) {
    if (!settingProgramText_ && events_ != nullptr && events_->changed) {
        events_->changed(text.toStdString());
    }
}

QWidget* QtTextBox::header() const {
    if (header_.isEmpty()) {
        return nullptr;
    }
    // Looked up by object name on each call, among the window's direct children only. A header
    // that is missing or not visible counts as none.
    auto* found = window()->findChild<QWidget*>(header_, Qt::FindDirectChildrenOnly);
    return found != nullptr && found->isVisible() ? found : nullptr;
}

// The cursor stands where the text is drawn, scrolled and aligned as it is; the character
// stands as far from it as the text between them is wide.
QRect QtTextBox::characterRect(int offset) const {
    const QString shown = QLineEdit::text();
    // An offset equal to the length is where the cursor may stand, but no character is there, so
    // it gets an empty rectangle too.
    if (offset < 0 || offset >= shown.size()) {
        return {};
    }
    const QFontMetricsF metrics(font());
    const QRect cursor = cursorRect();
    // With characters 8 pixels wide, the cursor at position 3 and its centre at x 40, the
    // character at offset 1 starts at 40 + 8 - 24 = 24.
    const qreal x = cursor.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                    metrics.horizontalAdvance(shown.left(cursorPosition()));
    const qreal top = cursor.center().y() - metrics.height() / 2;
    // Rounded outwards, so that the whole-pixel rectangle covers all of the fractional one.
    return QRectF(x, top, metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height())
        .toAlignedRect();
}

}  // namespace forms::qt
