// SPDX-License-Identifier: MIT
#include "forms_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "font_faces.h"
#include "form_core.h"
#include "text_fit.h"

namespace forms::qt {
namespace {

// The family that stands for a layout face here, or an empty name when none does.
QString familyFor(Face face) {
    const QStringList installed = QFontDatabase::families();
    const std::string family = chooseFace(
        face,
        [&](std::string_view name) {
            return installed.contains(QString::fromUtf8(name.data(), std::ssize(name)),
                                      Qt::CaseInsensitive);
        },
        [] {
            std::vector<std::string> chinese;
            for (const QString& name : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
                chinese.push_back(name.toStdString());
            }
            return chinese;
        });
    return QString::fromStdString(family);
}

// How far the first line must rise for its baseline to stand 7/8 of an em below the top.
int firstBaselineLift(const QFont& font) {
    const qreal em = QFontInfo(font).pixelSize();
    const qreal lift = QFontMetricsF(font).ascent() - em * 7 / 8;
    return std::max(0, static_cast<int>(std::lround(lift)));
}

MessageBoxHandler& messageBoxHandler() {
    static MessageBoxHandler handler;
    return handler;
}

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
  public:
    explicit TextBoxAccessible(QtTextBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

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
            box()->setSelection(start, end - start);
        }
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    // Text and geometry
    QString text(int start, int end) const override {
        return start > end ? QString() : box()->QLineEdit::text().mid(start, end - start);
    }
    int characterCount() const override {
        return static_cast<int>(box()->QLineEdit::text().size());
    }
    QRect characterRect(int offset) const override {
        const QRect rect = box()->characterRect(offset);
        return rect.isEmpty() ? rect : rect.translated(box()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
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
        start = std::clamp(start, 0, size);
        end = std::clamp(end, start, size);
        edit(edited.replace(start, end - start, text));
    }

  private:
    QtTextBox* box() const { return static_cast<QtTextBox*>(widget()); }
    void edit(const QString& text) {
        if (!box()->isReadOnly()) {
            box()->QLineEdit::setText(text);
        }
    }
};

QAccessibleInterface* textBoxAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(QtTextBox::staticMetaObject.className())) {
        return new TextBoxAccessible(static_cast<QtTextBox*>(object));
    }
    return nullptr;
}

// A container of controls: it says where its own top left corner stands in the window, so
// that the controls in it are placed in window twips all the same.
class Container : public QWidget {
  public:
    Container(double originLeft, double originTop) : origin_(originLeft, originTop) {}
    QPointF origin() const { return origin_; }

  private:
    QPointF origin_;
};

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

// What the toolkit does of itself while the core's writes are applied: a focused control that
// is hidden or disabled asks its window to pass the focus on, which is the core's to decide.
int ownWrites = 0;

class OwnWrite {
  public:
    OwnWrite() { ++ownWrites; }
    ~OwnWrite() { --ownWrites; }
    OwnWrite(const OwnWrite&) = delete;
    OwnWrite& operator=(const OwnWrite&) = delete;
};

// The course table's scrolling area. Its rows stand in one tall container that the scroll bar
// moves; the native controls of the rows in view are children of it, each at its row's place.
class TableArea final : public QScrollArea, public TableView {
  public:
    TableArea(QWidget* window, const TwipsRect& area);
    Container* rows() const { return rows_; }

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
    // Tab goes by the form's order, not by QScrollArea's, which would also scroll to the
    // field that had the focus: QWidget's passes it up to the window.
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

// A native control: a QtTextBox, a QtLabel or a QtButton, in the window or, for the course
// table, in the table's container of rows.
class QtControl final : public QObject, public NativeControl {
  public:
    QtControl(QWidget* parent, const ControlSpec& settings, const NativeEvents& events);
    ~QtControl() override { delete widget_; }
    QtControl(const QtControl&) = delete;
    QtControl& operator=(const QtControl&) = delete;

    void setText(const std::string& text) override;
    void setTop(float top) override { placed_->moveTop(top); }
    void setShown(bool shown) override {
        const OwnWrite own;
        widget_->setVisible(shown);
    }
    void setEnabled(bool enabled) override {
        const OwnWrite own;
        widget_->setEnabled(enabled);
    }
    void setReadOnly(bool readOnly) override;
    void setNames(const std::string& objectName, const std::string& accessibleName) override;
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

class QtForm;

// The window: Tab and Shift+Tab are the form's, which go by its focus order, and so are the
// Page keys and the copy keys pressed in any of its controls, and the mouse pressed anywhere
// in it, which it watches for the whole application.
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
        QGuiApplication::clipboard()->setText(fromUtf8(text));
    }

    QWidget* window() const { return window_.get(); }
    bool key(Key key) const { return host().key(key); }
    void pressed() const { host().pressed(); }

  private:
    FormSpec settings_;
    std::unique_ptr<QWidget> window_;
    TableArea* tableArea_ = nullptr;
};

TableArea::TableArea(QWidget* window, const TwipsRect& area)
    : QScrollArea(window), area_(area), rows_(new Container(area.left, area.top)) {
    setObjectName(QStringLiteral("CourseTable"));
    setAccessibleName(QStringLiteral("课程表"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setGeometry(toPixels(area));
    setWidget(rows_);
    // The table is part of the window's face, not a panel of its own.
    viewport()->setAutoFillBackground(false);
    rows_->setAutoFillBackground(false);
    setContentHeight(0);
}

std::unique_ptr<NativeControl> TableArea::makeCell(const ControlSpec& column, std::size_t,
                                                   const NativeEvents& events) {
    ControlSpec hidden = column;
    hidden.hidden = true;
    hidden.name = "";
    return std::make_unique<QtControl>(rows_, hidden, events);
}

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
        const QObjectList& siblings = rows_->children();
        const QObject* after = static_cast<QtControl*>(move.after)->widget();
        auto next = std::find(siblings.begin(), siblings.end(), after);
        if (next != siblings.end()) {
            ++next;
        }
        if (next != siblings.end() && *next == cell) {
            continue;
        }
        if (next == siblings.end()) {
            cell->raise();
        } else {
            cell->stackUnder(static_cast<QWidget*>(*next));
        }
    }
}

void TableArea::scrollContentsBy(int dx, int dy) {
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

QtControl::QtControl(QWidget* parent, const ControlSpec& settings, const NativeEvents& events)
    : events_(events) {
    const QString name = QString::fromUtf8(settings.name);
    switch (settings.kind) {
        case Kind::TextBox:
            box_ = new QtTextBox(parent);
            applyCommon(*box_, settings, name);
            box_->QLineEdit::setText(QString::fromUtf8(settings.text));
            box_->QLineEdit::setReadOnly(settings.readOnly);
            if (settings.accessibleName != nullptr && !settings.inTable) {
                box_->setAccessibleName(QString::fromUtf8(settings.accessibleName));
            }
            box_->reportTo(&events_);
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

void QtControl::setNames(const std::string& objectName, const std::string& accessibleName) {
    widget_->setObjectName(fromUtf8(objectName));
    if (box_ != nullptr) {
        box_->setAccessibleName(fromUtf8(accessibleName));
    }
}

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
    if (event->type() == QEvent::FocusIn && events_.focused) {
        events_.focused();
    }
    return QObject::eventFilter(watched, event);
}

FormWidget::FormWidget(QtForm& form)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      form_(form) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool FormWidget::focusNextPrevChild(bool next) {
    return ownWrites > 0 || form_.key(next ? Key::Tab : Key::Backtab);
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
            if (widget != QApplication::focusWidget()) {
                return false;  // passed on by the control that had it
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
        handler(window_.get(), fromUtf8(text), style, fromUtf8(title));
    } else {
        QMessageBox box(
            style == MessageBoxStyle::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
            fromUtf8(title), fromUtf8(text), QMessageBox::Ok, window_.get());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    host().messageBoxClosed();
}

}  // namespace

int toPixels(double twips) {
    return twipsToPixels(twips, kPixelsPerInch);
}

QRect toPixels(const TwipsRect& rect, QPointF origin) {
    const PixelRect pixels = twipsToPixels(rect, kPixelsPerInch, origin.x(), origin.y());
    return {pixels.left, pixels.top, pixels.width(), pixels.height()};
}

QFont font(const FontSpec& wanted) {
    // One family only: Qt 6.4's QFontInfo::exactMatch() reads past the matched engine's family
    // list when a font asks for several, and fontconfig falls back per character anyway, so a
    // second Chinese face in the request adds nothing. With none of them installed the style
    // hint lets fontconfig choose.
    static const QString song = familyFor(Face::Song);
    static const QString hei = familyFor(Face::Hei);
    QFont f;
    const QString& family = wanted.face == Face::Song ? song : hei;
    f.setFamilies(family.isEmpty() ? QStringList() : QStringList{family});
    f.setStyleHint(wanted.face == Face::Song ? QFont::Serif : QFont::SansSerif);
    f.setPointSizeF(wanted.points);
    f.setBold(wanted.bold);
    return f;
}

std::unique_ptr<Form> makeForm(const FormSpec& settings) {
    return forms::makeForm(settings, std::make_unique<QtForm>(settings));
}

QWidget* widgetOf(Form& form) {
    return static_cast<QtForm&>(nativeOf(form)).window();
}

CourseTable* tableOf(Form& form) {
    return forms::tableOf(form);
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    messageBoxHandler() = std::move(handler);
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

void Placed::place(const TwipsRect& rect) {
    twips_ = rect;
    const auto* container = dynamic_cast<const Container*>(self_->parentWidget());
    self_->setGeometry(toPixels(rect, container != nullptr ? container->origin() : QPointF()));
}

void Placed::moveTop(float top) {
    TwipsRect rect = twips_;
    rect.top = top;
    place(rect);
}

QtTextBox::QtTextBox(QWidget* parent) : QLineEdit(parent), Placed(this) {
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(&textBoxAccessible);
        return true;
    }();
}

// One connection, made only for a box with a receiver: every change of the text passes
// through textChanged, however it was made.
void QtTextBox::reportTo(const NativeEvents* events) {
    if (events != nullptr && events_ == nullptr) {
        connect(this, &QLineEdit::textChanged, this, &QtTextBox::reportEdit, Qt::UniqueConnection);
    }
    events_ = events;
}

bool QtTextBox::reporting() const {
    return events_ != nullptr && (events_->changed || events_->focused);
}

void QtTextBox::setProgramText(const std::string& text) {
    settingProgramText_ = true;
    QLineEdit::setText(fromUtf8(text));
    settingProgramText_ = false;
}

void QtTextBox::reportEdit(const QString& text) {
    if (!settingProgramText_ && events_ != nullptr && events_->changed) {
        events_->changed(text.toStdString());
    }
}

// The cursor stands where the text is drawn, scrolled and aligned as it is; the character
// stands as far from it as the text between them is wide.
QRect QtTextBox::characterRect(int offset) const {
    const QString shown = QLineEdit::text();
    if (offset < 0 || offset >= shown.size()) {
        return {};
    }
    const QFontMetricsF metrics(font());
    const QRect cursor = cursorRect();
    const qreal x = cursor.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                    metrics.horizontalAdvance(shown.left(cursorPosition()));
    const qreal top = cursor.center().y() - metrics.height() / 2;
    return QRectF(x, top, metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height())
        .toAlignedRect();
}

QtLabel::QtLabel(QWidget* parent) : QLabel(parent), Placed(this) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void QtLabel::setCaption(const std::string& caption) {
    const QString text = fromUtf8(caption);
    if (text == QLabel::text()) {
        return;
    }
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
    QTextLayout layout(shown, shownFont, this);
    QTextOption option(alignment());
    option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::NoWrap);
    layout.setTextOption(option);
    const QRect area = rect().adjusted(0, -firstBaselineLift(shownFont), 0, 0);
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

QtButton::QtButton(QWidget* parent) : QPushButton(parent), Placed(this) {
    // A clicked button takes the focus on every platform, so that a text box's focus-out
    // always comes before the click; and no button is a default one, which would answer
    // Enter pressed anywhere in its dialog.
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
    painter.drawItemText(textArea, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                         text(), QPalette::ButtonText);
}

}  // namespace forms::qt
