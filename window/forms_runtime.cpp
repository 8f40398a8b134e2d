#include "forms_runtime.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <utility>

namespace forms {
namespace {

// The first of the wanted families that is installed, or an empty name when none is.
QString firstInstalledOf(const QStringList& wanted) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : wanted) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return {};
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

// What an assistive technology reads of a text box and how it edits one. Qt's own interface
// for line edits writes even into read-only ones; this one edits only where the user could
// type, and every edit it makes is the box's own change of text, which the box reports.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
  public:
    explicit TextBoxAccessible(TextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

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
        if (which == QAccessible::Value && !box()->text().isEmpty()) {
            return box()->text();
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
        return start > end ? QString() : box()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }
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
        QString edited = box()->text();
        const auto size = static_cast<int>(edited.size());
        start = std::clamp(start, 0, size);
        end = std::clamp(end, start, size);
        edit(edited.replace(start, end - start, text));
    }

  private:
    TextBox* box() const { return static_cast<TextBox*>(widget()); }
    void edit(const QString& text) {
        if (!box()->isReadOnly()) {
            box()->setText(text);
        }
    }
};

QAccessibleInterface* textBoxAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(TextBox::staticMetaObject.className())) {
        return new TextBoxAccessible(static_cast<TextBox*>(object));
    }
    return nullptr;
}

}  // namespace

int toPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QRect toPixels(const TwipsRect& rect) {
    const int left = toPixels(rect.left);
    const int top = toPixels(rect.top);
    return {left, top, toPixels(rect.left + rect.width) - left,
            toPixels(rect.top + rect.height) - top};
}

Container::Container(double originLeft, double originTop) : origin_(originLeft, originTop) {}

void Placed::place(const TwipsRect& rect) {
    twips_ = rect;
    QRect pixels = toPixels(rect);
    if (const auto* container = qobject_cast<const Container*>(self_->parentWidget())) {
        pixels.translate(-toPixels(container->origin().x()), -toPixels(container->origin().y()));
    }
    self_->setGeometry(pixels);
}

QFont font(const FontSpec& wanted) {
    // One family only: Qt 6.4's QFontInfo::exactMatch() reads past the matched engine's family
    // list when a font asks for several, and fontconfig falls back per character anyway, so a
    // second Chinese face in the request adds nothing. With none of them installed the style
    // hint lets fontconfig choose.
    static const QString song = firstInstalledOf({"宋体", "SimSun", "NSimSun", "Noto Serif CJK SC",
                                                  "Source Han Serif SC", "AR PL UMing CN"});
    static const QString hei = firstInstalledOf(
        {"黑体", "SimHei", "Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Zen Hei"});
    QFont f;
    const QString& family = wanted.face == Face::Song ? song : hei;
    f.setFamilies(family.isEmpty() ? QStringList() : QStringList{family});
    f.setStyleHint(wanted.face == Face::Song ? QFont::Serif : QFont::SansSerif);
    f.setPointSizeF(wanted.points);
    f.setBold(wanted.bold);
    return f;
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent), Placed(this) {
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(&textBoxAccessible);
        return true;
    }();
}

// One connection, made only for a box with a receiver: every change of the text passes
// through textChanged, however it was made.
void TextBox::reportTo(const TextBoxEvents* events, std::size_t index) {
    if (events != nullptr && events_ == nullptr) {
        connect(this, &QLineEdit::textChanged, this, &TextBox::reportEdit, Qt::UniqueConnection);
    }
    events_ = events;
    index_ = index;
}

void TextBox::setProgramText(const QString& text) {
    settingProgramText_ = true;
    setText(text);
    settingProgramText_ = false;
}

void TextBox::reportEdit(const QString& text) {
    if (!settingProgramText_ && events_ != nullptr && events_->edited) {
        events_->edited(index_, text);
    }
}

// The cursor stands where the text is drawn, scrolled and aligned as it is; the character
// stands as far from it as the text between them is wide.
QRect TextBox::characterRect(int offset) const {
    const QString shown = text();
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

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (events_ != nullptr && events_->lostFocus &&
        event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        events_->lostFocus(index_);
    }
}

void unloadControls(QWidget& form) {
    for (TextBox* box : form.findChildren<TextBox*>()) {
        box->reportTo(nullptr, 0);
    }
    qDeleteAll(form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

Label::Label(QWidget* parent) : QLabel(parent), Placed(this) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void Label::setSelectable() {
    selectable_ = true;
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::NoFocus);  // which selecting by mouse would have made click focus
    setContentsMargins(0, -firstBaselineLift(font()), 0, 0);
}

// QLabel draws selectable text itself; raising its contents puts the first baseline where
// the layout's face has it.
void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (selectable_ && event->type() == QEvent::FontChange) {
        setContentsMargins(0, -firstBaselineLift(font()), 0, 0);
    }
}

// Qt 6.4's label offers a context menu for links only; without the focus, this menu is the
// way to copy a selection. Its texts are Qt's own, translated with Qt's.
void Label::contextMenuEvent(QContextMenuEvent* event) {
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

void Label::paintEvent(QPaintEvent* event) {
    if (selectable_) {
        QLabel::paintEvent(event);
        return;
    }
    const QFontMetricsF metrics(font());
    const qreal em = QFontInfo(font()).pixelSize();
    QString shown = text();
    if (metrics.horizontalAdvance(u' ') < em / 2) {
        shown.replace(u' ', QChar(0x2002));  // EN SPACE: half an em by definition
    }
    QTextLayout layout(shown, font(), this);
    QTextOption option(alignment());
    option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::NoWrap);
    layout.setTextOption(option);
    const QRect area = rect().adjusted(0, -firstBaselineLift(font()), 0, 0);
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

Button::Button(QWidget* parent) : QPushButton(parent), Placed(this) {
    // A clicked button takes the focus on every platform, so that a text box's focus-out
    // always comes before the click; and no button is a default one, which would answer
    // Enter pressed anywhere in its dialog.
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    setDefault(false);
}

// Qt's push button answers Enter only when it is a default button.
void Button::keyPressEvent(QKeyEvent* event) {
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

void Button::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(textArea, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                         text(), QPalette::ButtonText);
}

// A font is copied only where element 0 has one of its own; otherwise both use the
// container's, and an explicit copy would only cost each new element its own.
// Only what differs from a new control is copied: each setting written costs every one of
// thousands of new elements, and a font set explicitly costs each a font of its own.
void copySettings(const TextBox& from, TextBox& to) {
    if (from.testAttribute(Qt::WA_SetFont)) {
        to.setFont(from.font());
    }
    if (from.isReadOnly()) {
        to.setReadOnly(true);
    }
    if (!from.text().isEmpty()) {
        to.setProgramText(from.text());
    }
    to.place(from.twips());
}

void copySettings(const Label& from, Label& to) {
    if (from.testAttribute(Qt::WA_SetFont)) {
        to.setFont(from.font());
    }
    to.setText(from.text());
    to.place(from.twips());
}

void msgBox(QWidget* parent, const QString& text, int style, const QString& title) {
    if (const MessageBoxHandler& handler = messageBoxHandler()) {
        handler(parent, text, style, title);
        return;
    }
    QMessageBox box(style == kCritical ? QMessageBox::Critical : QMessageBox::NoIcon, title, text,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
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

}  // namespace forms
