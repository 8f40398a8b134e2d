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
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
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
#include <type_traits>
#include <utility>
#include <vector>

namespace forms::qt {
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
void applyCommon(Control& control, const ControlSpec& spec, const QString& name) {
    control.setObjectName(name);
    if (spec.font) {
        control.setFont(font(*spec.font));
    }
    control.place(spec.rect);
    control.QWidget::setVisible(!spec.hidden);
    control.QWidget::setEnabled(!spec.disabled);
}

// Only what differs from a new control is copied: each setting written costs every one of
// thousands of new elements, and a font set explicitly costs each a font of its own. A font
// is copied only where element 0 has one of its own; otherwise both use the window's.
void copySettings(const QtTextBox& from, QtTextBox& to) {
    if (from.testAttribute(Qt::WA_SetFont)) {
        to.setFont(from.font());
    }
    if (from.isReadOnly()) {
        to.QLineEdit::setReadOnly(true);
    }
    if (!from.QLineEdit::text().isEmpty()) {
        to.setText(from.text());
    }
    to.place(from.place());
}

void copySettings(const QtLabel& from, QtLabel& to) {
    if (from.testAttribute(Qt::WA_SetFont)) {
        to.setFont(from.font());
    }
    to.setText(from.text());
    to.place(from.place());
}

// A control array of the course table. Its elements are children of the table's rows, named
// and described for assistive technology by their index.
template <typename Element, typename Base>
class QtArray final : public ControlArray<Base> {
  public:
    QtArray(const ControlSpec& spec, Element* first, const TextBoxEvents* events)
        : spec_(spec), events_(events) {
        adopt(first);
    }

    std::size_t count() const override { return elements_.size(); }
    Base& operator[](std::size_t index) override { return *elements_[index]; }
    Element& element(std::size_t index) const { return *elements_[index]; }

    Base& load() override {
        auto* control = new Element(elements_.front()->parentWidget());
        copySettings(*elements_.front(), *control);
        control->QWidget::setVisible(false);
        adopt(control);
        return *control;
    }

    void unloadLast() override {
        if (elements_.size() > 1) {
            delete elements_.back();
            elements_.pop_back();
        }
    }

  private:
    void adopt(Element* control) {
        const std::size_t index = elements_.size();
        control->setObjectName(fromUtf8(elementName(spec_.name, index)));
        if (spec_.accessibleName != nullptr) {
            control->setAccessibleName(
                fromUtf8(elementAccessibleName(spec_.accessibleName, index)));
        }
        if constexpr (std::is_same_v<Element, QtTextBox>) {
            control->reportTo(events_, index);
        }
        elements_.push_back(control);
    }

    ControlSpec spec_;
    const TextBoxEvents* events_;
    std::vector<Element*> elements_;
};

class FormWidget;

class QtForm final : public Form {
  public:
    explicit QtForm(const FormSpec& spec);
    ~QtForm() override;

    Label& addLabel(const ControlSpec& spec) override;
    TextBox& addTextBox(const ControlSpec& spec, TextBoxEvents events) override;
    Button& addButton(const ControlSpec& spec, std::function<void()> clicked) override;
    ControlArray<Label>& addLabelArray(const ControlSpec& spec) override;
    ControlArray<TextBox>& addTextBoxArray(const ControlSpec& spec, TextBoxEvents events) override;
    void beginRowChanges() override;
    void endRowChanges() override;
    void messageBox(const std::string& text, int style, const std::string& title) override;
    void show() override { window_->show(); }
    void close() override { window_->close(); }

    QWidget* window() const { return window_.get(); }

  private:
    QWidget* parentFor(const ControlSpec& spec);
    void fitTableToRows();
    void scrollIntoView(QWidget* now);

    FormSpec spec_;
    std::unique_ptr<QWidget> window_;
    QScrollArea* table_ = nullptr;
    Container* tableRows_ = nullptr;
    // Every callback the controls reach; emptied before the controls are destroyed.
    std::deque<TextBoxEvents> textBoxEvents_;
    std::deque<std::function<void()>> clicks_;
    std::vector<std::unique_ptr<QtArray<QtTextBox, TextBox>>> textBoxArrays_;
    std::vector<std::unique_ptr<QtArray<QtLabel, Label>>> labelArrays_;
    // The controls that take the focus and were added after the first array: loaded rows go
    // before them in the focus order.
    std::vector<QWidget*> afterTable_;
    std::size_t rowsBefore_ = 0;
};

QtForm::QtForm(const FormSpec& spec)
    : spec_(spec),
      window_(std::make_unique<QWidget>(
          nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)) {
    window_->setObjectName(QString::fromUtf8(spec.name));
    window_->setWindowTitle(QString::fromUtf8(spec.title));
    window_->setFont(font(spec.font));
    window_->resize(toPixels(spec.client).size());
    // Tab, Shift+Tab or a click into a row scrolled out of sight brings it into view.
    QObject::connect(qApp, &QApplication::focusChanged, window_.get(),
                     [this](QWidget*, QWidget* now) { scrollIntoView(now); });
}

QtForm::~QtForm() {
    // Destroying the controls moves the focus and hides them, which reaches their events:
    // nothing may run by then.
    QObject::disconnect(qApp, nullptr, window_.get(), nullptr);
    std::fill(textBoxEvents_.begin(), textBoxEvents_.end(), TextBoxEvents{});
    std::fill(clicks_.begin(), clicks_.end(), nullptr);
    window_.reset();
}

QWidget* QtForm::parentFor(const ControlSpec& spec) {
    if (!spec.inTable) {
        return window_.get();
    }
    if (table_ == nullptr) {
        table_ = new QScrollArea(window_.get());
        table_->setObjectName(QStringLiteral("CourseTable"));
        table_->setFrameShape(QFrame::NoFrame);
        table_->setFocusPolicy(Qt::NoFocus);
        table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
        table_->setGeometry(toPixels(spec_.table));
        tableRows_ = new Container(spec_.table.left, spec_.table.top);
        table_->setWidget(tableRows_);
        // The table is part of the window's face, not a panel of its own.
        table_->viewport()->setAutoFillBackground(false);
        tableRows_->setAutoFillBackground(false);
    }
    return tableRows_;
}

Label& QtForm::addLabel(const ControlSpec& spec) {
    auto* label = new QtLabel(parentFor(spec));
    applyCommon(*label, spec, QString::fromUtf8(spec.name));
    label->setText(QString::fromUtf8(spec.text));
    if (spec.selectable) {
        label->setSelectable();
    }
    if (spec.shrinkToFit) {
        label->setShrinkToFit(spec.font.value_or(spec_.font));
    }
    return *label;
}

TextBox& QtForm::addTextBox(const ControlSpec& spec, TextBoxEvents events) {
    auto* box = new QtTextBox(parentFor(spec));
    applyCommon(*box, spec, QString::fromUtf8(spec.name));
    box->QLineEdit::setText(QString::fromUtf8(spec.text));
    box->QLineEdit::setReadOnly(spec.readOnly);
    if (spec.accessibleName != nullptr) {
        box->setAccessibleName(QString::fromUtf8(spec.accessibleName));
    }
    box->reportTo(&textBoxEvents_.emplace_back(std::move(events)), 0);
    if (table_ != nullptr) {
        afterTable_.push_back(box);
    }
    return *box;
}

Button& QtForm::addButton(const ControlSpec& spec, std::function<void()> clicked) {
    auto* button = new QtButton(parentFor(spec));
    applyCommon(*button, spec, QString::fromUtf8(spec.name));
    button->setText(QString::fromUtf8(spec.text));
    const std::function<void()>* slot = &clicks_.emplace_back(std::move(clicked));
    QObject::connect(button, &QPushButton::clicked, window_.get(), [slot] {
        if (*slot) {
            (*slot)();
        }
    });
    if (table_ != nullptr) {
        afterTable_.push_back(button);
    }
    return *button;
}

ControlArray<Label>& QtForm::addLabelArray(const ControlSpec& spec) {
    auto* first = new QtLabel(parentFor(spec));
    applyCommon(*first, spec, {});
    first->setText(QString::fromUtf8(spec.text));
    return *labelArrays_.emplace_back(
        std::make_unique<QtArray<QtLabel, Label>>(spec, first, nullptr));
}

ControlArray<TextBox>& QtForm::addTextBoxArray(const ControlSpec& spec, TextBoxEvents events) {
    auto* first = new QtTextBox(parentFor(spec));
    applyCommon(*first, spec, {});
    first->QLineEdit::setText(QString::fromUtf8(spec.text));
    first->QLineEdit::setReadOnly(spec.readOnly);
    const TextBoxEvents* reported = &textBoxEvents_.emplace_back(std::move(events));
    return *textBoxArrays_.emplace_back(
        std::make_unique<QtArray<QtTextBox, TextBox>>(spec, first, reported));
}

void QtForm::beginRowChanges() {
    rowsBefore_ = textBoxArrays_.empty() ? 0 : textBoxArrays_.front()->count();
    // Rows are made while the table is hidden and shown at once: showing each new control in
    // a visible window costs time that grows with the square of the rows.
    tableRows_->hide();
}

void QtForm::endRowChanges() {
    if (!textBoxArrays_.empty() && textBoxArrays_.front()->count() > rowsBefore_ &&
        !afterTable_.empty()) {
        // New controls join the end of the focus chain; the controls after the table move
        // behind them, which keeps the rows in order and before those controls.
        const QtArray<QtTextBox, TextBox>& last = *textBoxArrays_.back();
        QWidget::setTabOrder(&last.element(last.ubound()), afterTable_.front());
        for (std::size_t i = 1; i < afterTable_.size(); ++i) {
            QWidget::setTabOrder(afterTable_[i - 1], afterTable_[i]);
        }
    }
    fitTableToRows();
    tableRows_->show();
    // Every control shown posts a request to repaint itself, and Qt's painter checks each
    // request against all siblings above it: quadratic in the rows. The window is the only
    // one there is, and repainting it whole once shows the same.
    QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
    window_->update();
}

void QtForm::fitTableToRows() {
    if (textBoxArrays_.empty()) {
        return;
    }
    const QtArray<QtTextBox, TextBox>& entries = *textBoxArrays_.front();
    const TwipsRect& last = entries.element(entries.ubound()).place();
    const int rowsBottom = toPixels(last.top + last.height) - toPixels(spec_.table.top);
    tableRows_->resize(toPixels(spec_.table.width),
                       std::max(rowsBottom, table_->viewport()->height()));
}

void QtForm::scrollIntoView(QWidget* now) {
    // The whole field, not just its cursor, which is all ensureWidgetVisible() would show.
    if (now != nullptr && tableRows_ != nullptr && tableRows_->isAncestorOf(now)) {
        const QRect field(now->mapTo(tableRows_, QPoint(0, 0)), now->size());
        table_->ensureVisible(field.center().x(), field.center().y(), field.width() / 2 + 1,
                              field.height() / 2 + 1);
    }
}

void QtForm::messageBox(const std::string& text, int style, const std::string& title) {
    if (const MessageBoxHandler& handler = messageBoxHandler()) {
        handler(window_.get(), fromUtf8(text), style, fromUtf8(title));
        return;
    }
    QMessageBox box(style == kCritical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    fromUtf8(title), fromUtf8(text), QMessageBox::Ok, window_.get());
    box.setTextFormat(Qt::PlainText);
    box.exec();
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

std::unique_ptr<Form> makeForm(const FormSpec& spec) {
    return std::make_unique<QtForm>(spec);
}

QWidget* widgetOf(Form& form) {
    return static_cast<QtForm&>(form).window();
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
    QRect pixels = toPixels(rect);
    if (const auto* container = dynamic_cast<const Container*>(self_->parentWidget())) {
        pixels.translate(-toPixels(container->origin().x()), -toPixels(container->origin().y()));
    }
    self_->setGeometry(pixels);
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
void QtTextBox::reportTo(const TextBoxEvents* events, std::size_t index) {
    if (events != nullptr && events_ == nullptr) {
        connect(this, &QLineEdit::textChanged, this, &QtTextBox::reportEdit, Qt::UniqueConnection);
    }
    events_ = events;
    index_ = index;
}

bool QtTextBox::reporting() const {
    return events_ != nullptr && (events_->changed || events_->lostFocus);
}

void QtTextBox::setText(const std::string& text) {
    settingProgramText_ = true;
    QLineEdit::setText(fromUtf8(text));
    settingProgramText_ = false;
}

void QtTextBox::setFocus() {
    QWidget::setFocus(Qt::OtherFocusReason);
}

void QtTextBox::reportEdit(const QString& text) {
    if (!settingProgramText_ && events_ != nullptr && events_->changed) {
        events_->changed(index_, text.toStdString());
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

void QtTextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (events_ != nullptr && events_->lostFocus &&
        event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        events_->lostFocus(index_);
    }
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
        auto fits = [&](qreal points) {
            f.setPointSizeF(points);
            return QFontMetricsF(f).horizontalAdvance(text) <= width;
        };
        if (!fits(largest_->points)) {
            qreal low = 1;  // fits, or is the least there is
            qreal high = largest_->points;
            while (high - low > 0.25) {
                const qreal middle = (low + high) / 2;
                (fits(middle) ? low : high) = middle;
            }
            f.setPointSizeF(low);
        }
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
