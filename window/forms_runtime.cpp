#include "forms_runtime.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <QTranslator>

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

void TextBox::reportTo(const TextBoxEvents* events, std::size_t index) {
    events_ = events;
    index_ = index;
}

// Every edit a user can make (typing, the input method, the context menu, dropping, pasting
// with the middle button) happens while the box handles one of its own events; the window
// only ever sets a text from outside them.
bool TextBox::event(QEvent* event) {
    if (events_ == nullptr || !events_->edited) {
        return QLineEdit::event(event);
    }
    const QString before = text();  // shared, not copied
    const bool handled = QLineEdit::event(event);
    if (text() != before) {
        events_->edited(index_, text());
    }
    return handled;
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (events_ != nullptr && events_->lostFocus &&
        event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        events_->lostFocus(index_);
    }
}

Label::Label(QWidget* parent) : QLabel(parent), Placed(this) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void Label::setSelectable() {
    selectable_ = true;
    setTextInteractionFlags(Qt::TextSelectableByMouse);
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
    // always comes before the click; and no button answers Enter.
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    setDefault(false);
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
        to.setText(from.text());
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
