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

constexpr const char* kTwipsProperty = "formsTwips";
constexpr const char* kOriginProperty = "formsTwipsOrigin";

QStringList installedOf(const QStringList& wanted) {
    const QStringList installed = QFontDatabase::families();
    QStringList found;
    for (const QString& family : wanted) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            found << family;
        }
    }
    return found;
}

MessageBoxHandler& messageBoxHandler() {
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

int toPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

TwipsRect twipsOf(const QWidget* control) {
    const QVariant stored = control->property(kTwipsProperty);
    if (!stored.isValid()) {
        return {};
    }
    const QRectF r = stored.toRectF();
    return {static_cast<float>(r.left()), static_cast<float>(r.top()),
            static_cast<float>(r.width()), static_cast<float>(r.height())};
}

void place(QWidget* control, const TwipsRect& rect) {
    control->setProperty(kTwipsProperty, QRectF(rect.left, rect.top, rect.width, rect.height));
    QPointF origin;
    if (const QWidget* parent = control->parentWidget()) {
        origin = parent->property(kOriginProperty).toPointF();
    }
    const int left = toPixels(rect.left) - toPixels(origin.x());
    const int top = toPixels(rect.top) - toPixels(origin.y());
    control->setGeometry(left, top, toPixels(rect.left + rect.width) - toPixels(rect.left),
                         toPixels(rect.top + rect.height) - toPixels(rect.top));
}

void setTwipsOrigin(QWidget* container, double left, double top) {
    container->setProperty(kOriginProperty, QPointF(left, top));
}

QFont font(const FontSpec& spec) {
    // Each list is tried in order; fontconfig then falls back per character.
    static const QStringList song = installedOf({"宋体", "SimSun", "NSimSun", "Noto Serif CJK SC",
                                                 "Source Han Serif SC", "AR PL UMing CN"});
    static const QStringList hei = installedOf(
        {"黑体", "SimHei", "Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Zen Hei"});
    QFont f;
    f.setFamilies(spec.face == Face::Song ? song : hei);
    f.setStyleHint(spec.face == Face::Song ? QFont::Serif : QFont::SansSerif);
    f.setPointSizeF(spec.points);
    f.setBold(spec.bold);
    return f;
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        emit lostFocus();
    }
}

Label::Label(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    liftFirstBaseline();
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        liftFirstBaseline();
    }
}

// Raising the contents puts the first baseline where the layout's face has it; this serves
// QLabel's own drawing of selectable text as well as ours.
void Label::liftFirstBaseline() {
    const qreal em = QFontInfo(font()).pixelSize();
    const qreal lift = QFontMetricsF(font()).ascent() - em * 7 / 8;
    setContentsMargins(0, -std::max(0, static_cast<int>(std::lround(lift))), 0, 0);
}

void Label::paintEvent(QPaintEvent* event) {
    if (textInteractionFlags() & Qt::TextSelectableByMouse) {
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
    const QRect area = contentsRect();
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

Button::Button(QWidget* parent) : QPushButton(parent) {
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

void copySettings(const TextBox& from, TextBox& to) {
    to.setFont(from.font());
    to.setReadOnly(from.isReadOnly());
    to.setText(from.text());
    place(&to, twipsOf(&from));
}

void copySettings(const Label& from, Label& to) {
    to.setFont(from.font());
    to.setText(from.text());
    place(&to, twipsOf(&from));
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
