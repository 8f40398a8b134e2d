#include "main_window.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>

#include <optional>

namespace {

using forms::Face;
using forms::FontSpec;
using forms::TwipsRect;

using Kind = Form1::ControlKind;

constexpr float kRowGap = 100;  // between one row's entry field and the next row's
// The course table: from row 0 down to the client area's lower edge, left of the commands.
constexpr TwipsRect kTableArea{0, 1050, 5250, Form1::kClient.height - 1050};

const char* const kFormulaCaption = "=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%";

// One line of text that the label wraps; the runs of 7, 2 and 35 blanks push the numbered
// steps onto lines of their own.
const char* const kInstructions =
    "操作说明：1填入课程数点击“确定”"
    "       "
    "2都填入课程名和学分后单击“准备计算”"
    "  "
    "3对应课程填入成绩点击“=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%”"
    "                                   "
    "4完成一次计算后单击“CE”再次填入成绩计算。";

const Form1::ControlSpec kLayout[] = {
    {"Label1", Kind::Label, "课程数：", {210, 105, 1275, 330}, FontSpec{Face::Song, 14.25, true}},
    {"Text1", Kind::TextBox, "", {1575, 105, 1380, 435}, {}},
    {"command1", Kind::Button, "确定", {3255, 105, 1275, 435}, {}},
    {"Command3", Kind::Button, "准备计算", {5250, 1050, 960, 330}, {}, false, false, true},
    {"Command6", Kind::Button, "退出", {9135, 0, 960, 435}, {}},
    {"Text2", Kind::TextBox, "", {1050, 1050, 1275, 330}, {}, true},
    {"Label2", Kind::Label, "课程名：", {210, 1110, 855, 225}, {}, true},
    {"Text3", Kind::TextBox, "", {2940, 1050, 750, 330}, {}, true},
    {"Label3", Kind::Label, "学分", {3045, 735, 435, 225}, {}},
    {"Text4", Kind::TextBox, "", {3990, 1050, 435, 330}, {}, true, true, false, true},
    {"Label4", Kind::Label, "绩点", {3990, 735, 435, 225}, {}},
    {"Command2", Kind::Button, "课程学分修改", {6615, 1050, 1275, 330}, {}, false, false, true},
    {"Label5", Kind::Label, "输入成绩", {1260, 735, 855, 225}, {}, false, true},
    {"Command4", Kind::Button, kFormulaCaption, {5250, 2625, 2850, 750}, {}, false, false, true},
    {"Label6", Kind::Label, "", {6615, 3675, 3060, 750}, FontSpec{Face::Song, 42, true}},
    {"Command5",
     Kind::Button,
     "CE",
     {5250, 3780, 1275, 690},
     FontSpec{Face::Hei, 36, true},
     false,
     false,
     true},
    {"Label7",
     Kind::Label,
     Form1::kFooter,
     {5355, 6930, 4425, 540},
     FontSpec{Face::Song, 10.5, false}},
    {"Label8",
     Kind::Label,
     kInstructions,
     {5355, 4620, 4635, 2115},
     FontSpec{Face::Song, 12, false}},
};

constexpr FontSpec kResultFont{Face::Song, 42, true};

QString elementName(const char* array, std::size_t index) {
    return QLatin1String(array) + u'_' + QString::number(index);
}

// What a screen reader says for each field of row `index`.
void nameRow(std::size_t index, QWidget* entry, QWidget* credit, QWidget* gradePoint) {
    const auto number = QString::number(index + 1);
    entry->setAccessibleName(QStringLiteral("第%1门课程").arg(number));
    credit->setAccessibleName(QStringLiteral("第%1门学分").arg(number));
    gradePoint->setAccessibleName(QStringLiteral("第%1门绩点").arg(number));
}

// A control of the layout, in its first state.
template <typename Control>
Control* makeControl(QWidget* parent, const Form1::ControlSpec& item) {
    auto* control = new Control(parent);
    control->setObjectName(item.inTable ? elementName(item.name, 0)
                                        : QString(QLatin1String(item.name)));
    control->setText(QString::fromUtf8(item.text));
    if (item.font) {
        control->setFont(forms::font(*item.font));
    }
    control->place(item.rect);
    control->setVisible(!item.hidden);
    control->setEnabled(!item.disabled);
    return control;
}

QString fromSheet(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

std::span<const Form1::ControlSpec> Form1::layout() {
    return kLayout;
}

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setFont(forms::font(kInterfaceFont));
    resize(forms::toPixels(kClient).size());

    createControls();
    shown_.resize(1);  // row 0's controls start as the layout has them, which is the sheet's row 0
    sheet_.setObserver(this);
    bindRow(0);
    fitTableToRows();

    countEvents_.edited = [this](std::size_t, const QString& text) {
        sheet_.setCountText(text.toStdString());
    };
    entryEvents_.edited = [this](std::size_t index, const QString& text) {
        sheet_.setEntryText(index, text.toStdString());
        shown_[index].entryText = sheet_.rows()[index].entryText;
    };
    entryEvents_.lostFocus = [this](std::size_t index) { scoreLostFocus(index); };
    creditEvents_.edited = [this](std::size_t index, const QString& text) {
        sheet_.setCreditText(index, text.toStdString());
        shown_[index].creditText = sheet_.rows()[index].creditText;
    };
    text1_->reportTo(&countEvents_, 0);
    connect(command1_, &QPushButton::clicked, this, &Form1::confirmCount);
    connect(command3_, &QPushButton::clicked, this, &Form1::prepareCalculation);
    connect(command2_, &QPushButton::clicked, this, &Form1::editCourses);
    connect(command4_, &QPushButton::clicked, this, &Form1::computeResult);
    connect(command5_, &QPushButton::clicked, this, &Form1::clearScores);
    connect(command6_, &QPushButton::clicked, this, &QWidget::close);
    // Tab, Shift+Tab or a click into a row scrolled out of sight brings it into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The whole field, not just its cursor, which is all ensureWidgetVisible() would show.
        if (now != nullptr && tableRows_->isAncestorOf(now)) {
            const QRect field(now->mapTo(tableRows_, QPoint(0, 0)), now->size());
            table_->ensureVisible(field.center().x(), field.center().y(), field.width() / 2 + 1,
                                  field.height() / 2 + 1);
        }
    });

    showSheet();
    text1_->setFocus();
}

// The controls go first, while everything their events reach is still whole.
Form1::~Form1() {
    sheet_.setObserver(nullptr);
    disconnect(qApp, nullptr, this, nullptr);
    forms::unloadControls(*this);
}

void Form1::createControls() {
    // Controls join the focus chain in the order they are made, which is the layout's order.
    for (const ControlSpec& item : kLayout) {
        if (item.inTable && table_ == nullptr) {
            table_ = new QScrollArea(this);
            table_->setObjectName(QStringLiteral("CourseTable"));
            table_->setFrameShape(QFrame::NoFrame);
            table_->setFocusPolicy(Qt::NoFocus);
            table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            table_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
            table_->setGeometry(forms::toPixels(kTableArea));
            tableRows_ = new forms::Container(kTableArea.left, kTableArea.top);
            table_->setWidget(tableRows_);
            // The table is part of the window's face, not a panel of its own.
            table_->viewport()->setAutoFillBackground(false);
            tableRows_->setAutoFillBackground(false);
        }
        QWidget* const parent = item.inTable ? tableRows_ : static_cast<QWidget*>(this);
        switch (item.kind) {
            case Kind::Label:
                makeControl<forms::Label>(parent, item);
                break;
            case Kind::TextBox:
                makeControl<forms::TextBox>(parent, item)->setReadOnly(item.readOnly);
                break;
            case Kind::Button:
                makeControl<forms::Button>(parent, item);
                break;
        }
    }

    auto box = [this](const char* name) { return findChild<forms::TextBox*>(name); };
    auto button = [this](const char* name) { return findChild<forms::Button*>(name); };
    text1_ = box("Text1");
    command1_ = button("command1");
    command2_ = button("Command2");
    command3_ = button("Command3");
    command4_ = button("Command4");
    command5_ = button("Command5");
    command6_ = button("Command6");
    label5_ = findChild<forms::Label*>("Label5");
    label6_ = findChild<forms::Label*>("Label6");
    label6_->setSelectable();
    text2_ = forms::ControlArray(box("Text2_0"));
    label2_ = forms::ControlArray(findChild<forms::Label*>("Label2_0"));
    text3_ = forms::ControlArray(box("Text3_0"));
    text4_ = forms::ControlArray(box("Text4_0"));
    text1_->setAccessibleName(QStringLiteral("课程数"));
    nameRow(0, text2_[0], text3_[0], text4_[0]);
}

void Form1::bindRow(std::size_t index) {
    text2_[index]->reportTo(&entryEvents_, index);
    text3_[index]->reportTo(&creditEvents_, index);
}

void Form1::rowAdded(std::size_t index) {
    forms::TextBox* const entry = text2_.load();
    forms::Label* const caption = label2_.load();
    forms::TextBox* const credit = text3_.load();
    forms::TextBox* const gradePoint = text4_.load();
    forms::Placed* const row[] = {entry, caption, credit, gradePoint};
    const forms::Placed* const above[] = {text2_[index - 1], label2_[index - 1], text3_[index - 1],
                                          text4_[index - 1]};
    // Column by column, one entry field's height plus the gap below the same column's
    // control of the row above, rounded once to single precision.
    const double height = entry->twips().height;
    for (int column = 0; column < 4; ++column) {
        TwipsRect rect = row[column]->twips();
        rect.top =
            static_cast<float>(static_cast<double>(above[column]->twips().top) + height + kRowGap);
        row[column]->place(rect);
    }
    entry->setObjectName(elementName("Text2", index));
    caption->setObjectName(elementName("Label2", index));
    credit->setObjectName(elementName("Text3", index));
    gradePoint->setObjectName(elementName("Text4", index));
    nameRow(index, entry, credit, gradePoint);
    bindRow(index);

    // The new controls copy row 0's controls, but start hidden.
    ws::CourseRow shown = shown_.front();
    shown.rowVisible = false;
    shown.gradePointVisible = false;
    shown_.push_back(std::move(shown));
}

void Form1::rowRemoved(std::size_t index) {
    Q_ASSERT(index == text2_.ubound());
    text2_.unloadLast();
    label2_.unloadLast();
    text3_.unloadLast();
    text4_.unloadLast();
    shown_.pop_back();
}

void Form1::showSheet() {
    const QString count = fromSheet(sheet_.countText());
    if (text1_->text() != count) {
        text1_->setProgramText(count);
    }
    for (std::size_t i = 0; i < sheet_.rows().size(); ++i) {
        showRow(i);
    }
    command1_->setEnabled(sheet_.confirmEnabled());
    command3_->setEnabled(sheet_.prepareEnabled());
    command2_->setEnabled(sheet_.editEnabled());
    command4_->setEnabled(sheet_.computeEnabled());
    command5_->setEnabled(sheet_.clearEnabled());
    label5_->setVisible(sheet_.scoreHeaderVisible());
    showResult();
}

void Form1::showRow(std::size_t i) {
    const ws::CourseRow& row = sheet_.rows()[i];
    ws::CourseRow& shown = shown_[i];
    if (row == shown) {
        return;
    }
    if (row.entryText != shown.entryText) {
        text2_[i]->setProgramText(fromSheet(row.entryText));
    }
    if (row.captionText != shown.captionText) {
        label2_[i]->setText(fromSheet(row.captionText));
    }
    if (row.creditText != shown.creditText) {
        text3_[i]->setProgramText(fromSheet(row.creditText));
    }
    if (row.creditLocked != shown.creditLocked) {
        text3_[i]->setReadOnly(row.creditLocked);
    }
    if (row.gradePointText != shown.gradePointText) {
        text4_[i]->setProgramText(fromSheet(row.gradePointText));
    }
    if (row.gradePointVisible != shown.gradePointVisible) {
        text4_[i]->setVisible(row.gradePointVisible);
    }
    if (row.rowVisible != shown.rowVisible) {
        text2_[i]->setVisible(row.rowVisible);
        label2_[i]->setVisible(row.rowVisible);
        text3_[i]->setVisible(row.rowVisible);
    }
    shown = row;
}

void Form1::showResult() {
    const QString result = fromSheet(sheet_.resultText());
    if (label6_->text() == result) {
        return;
    }
    // A long result shrinks to the largest size, to a quarter point, at which it shows whole
    // within the label's width.
    QFont font = forms::font(kResultFont);
    const qreal width = label6_->width();
    auto fits = [&](qreal points) {
        font.setPointSizeF(points);
        return QFontMetricsF(font).horizontalAdvance(result) <= width;
    };
    if (!fits(kResultFont.points)) {
        qreal low = 1;  // fits, or is the least there is
        qreal high = kResultFont.points;
        while (high - low > 0.25) {
            const qreal middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
        font.setPointSizeF(low);
    }
    label6_->setFont(font);
    label6_->setText(result);
}

void Form1::fitTableToRows() {
    const TwipsRect& last = text2_[text2_.ubound()]->twips();
    const int rowsBottom =
        forms::toPixels(last.top + last.height) - forms::toPixels(kTableArea.top);
    tableRows_->resize(forms::toPixels(kTableArea.width),
                       std::max(rowsBottom, table_->viewport()->height()));
}

void Form1::reportError(const QString& text, QWidget* fieldAtFault) {
    forms::msgBox(this, text, forms::kCritical, QStringLiteral("错误"));
    if (fieldAtFault != nullptr) {
        fieldAtFault->setFocus(Qt::OtherFocusReason);
    }
}

void Form1::confirmCount() {
    const std::size_t had = sheet_.rows().size();
    // Rows are made while the table is hidden and shown at once: showing each new control in
    // a visible window costs time that grows with the square of the rows.
    tableRows_->hide();
    const ws::ApplyOutcome outcome = sheet_.ApplyCourseCount();
    if (sheet_.rows().size() > had) {
        // New controls join the end of the focus chain; the commands after the table move
        // behind them, which keeps the rows in order after row 0 and before Command2.
        setTabOrder(text4_[text4_.ubound()], command2_);
        setTabOrder(command2_, command4_);
        setTabOrder(command4_, command5_);
    }
    fitTableToRows();
    showSheet();
    tableRows_->show();
    // Every control shown posts a request to repaint itself, and Qt's painter checks each
    // request against all siblings above it: quadratic in the rows. The window is the only
    // one there is, and repainting it whole once shows the same.
    QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
    update();

    switch (outcome) {
        case ws::ApplyOutcome::NegativeCount:
            reportError(QStringLiteral("课程数不能小于0"), nullptr);  // nothing else changes
            break;
        case ws::ApplyOutcome::CountOutOfRange:
            reportError(QStringLiteral("课程数超出范围"), text1_);
            break;
        case ws::ApplyOutcome::Applied:
        case ws::ApplyOutcome::Unchanged:
            break;
    }
}

void Form1::prepareCalculation() {
    sheet_.PrepareCalculation();
    showSheet();
}

void Form1::editCourses() {
    sheet_.EditCourses();
    showSheet();
}

void Form1::clearScores() {
    sheet_.ClearScores();
    showSheet();
}

void Form1::scoreLostFocus(std::size_t index) {
    sheet_.CommitScore(index);
    showSheet();
}

void Form1::computeResult() {
    const ws::ComputeOutcome outcome = sheet_.ComputeResult();
    showSheet();
    const QString course = QString::number(outcome.row + 1);
    switch (outcome.failure) {
        case ws::ComputeFailure::None:
            break;
        case ws::ComputeFailure::CreditNotNumber:
            reportError(QStringLiteral("第%1门课程的学分不是数字").arg(course),
                        text3_[outcome.row]);
            break;
        case ws::ComputeFailure::ScoreNotNumber:
            reportError(QStringLiteral("第%1门课程的成绩不是数字").arg(course),
                        text2_[outcome.row]);
            break;
        case ws::ComputeFailure::GradePointNotNumber:
            reportError(QStringLiteral("第%1门课程的成绩不在绩点范围内").arg(course),
                        text2_[outcome.row]);
            break;
        case ws::ComputeFailure::ZeroWeight:
            reportError(QStringLiteral("学分×绩点之和为0，无法计算"), nullptr);
            break;
        case ws::ComputeFailure::Overflow:
            reportError(QStringLiteral("计算结果超出范围"), nullptr);
            break;
    }
}
