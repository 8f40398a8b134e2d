// SPDX-License-Identifier: MIT
#include "main_window.h"

#include <cassert>
#include <iterator>
#include <string>
#include <utility>

namespace {

using forms::ControlSpec;
using forms::Face;
using forms::FontSpec;
using forms::Kind;
using forms::TwipsRect;

constexpr float kRowGap = 100;  // between one row's entry field and the next row's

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

constexpr TwipsRect kClient{0, 0, 10155, 7575};

// For a phone held upright, 360 CSS pixels across: the same controls at their own sizes, one
// column of them. The course table keeps its four columns, which fit across such a screen,
// with their headers above it; the commands that start a run go above the table, the formula,
// CE, the result and the instructions below it, so that the whole fits a screen of 740 pixels.
const forms::Place kNarrowPlaces[] = {
    {"Label1", 90, 105},     {"Text1", 1380, 105},     {"command1", 2865, 105},
    {"Command6", 4380, 105}, {"Command3", 210, 645},   {"Command2", 1290, 645},
    {"Label5", 1260, 1080},  {"Label3", 3045, 1080},   {"Label4", 3990, 1080},
    {"Command4", 210, 5805}, {"Command5", 3165, 5805}, {"Label6", 210, 6660},
    {"Label8", 210, 7515},   {"Label7", 210, 9735},
};

const forms::NarrowArrangement kNarrow{
    .client = TwipsRect{0, 0, 5400, 10380},
    .table = TwipsRect{0, 1395, 5400, 4305},
    .places = kNarrowPlaces,
};

const forms::FormSpec kForm{
    .name = "Form1",
    .title = Form1::kTitle,
    .client = kClient,
    .font = FontSpec{Face::Song, 9, false},
    // From row 0 down to the client area's lower edge, left of the commands.
    .table = TwipsRect{0, 1050, 5250, kClient.height - 1050},
    .narrow = &kNarrow,
};

// Indexes of kLayout, in focus order.
enum Control : std::size_t {
    Label1,
    Text1,
    command1,
    Command3,
    Command6,
    Text2,
    Label2,
    Text3,
    Label3,
    Text4,
    Label4,
    Command2,
    Label5,
    Command4,
    Label6,
    Command5,
    Label7,
    Label8,
};

const ControlSpec kLayout[] = {
    {.name = "Label1",
     .kind = Kind::Label,
     .text = "课程数：",
     .rect = {210, 105, 1275, 330},
     .font = FontSpec{Face::Song, 14.25, true}},
    {.name = "Text1",
     .kind = Kind::TextBox,
     .rect = {1575, 105, 1380, 435},
     .numeric = true,
     .accessibleName = "课程数"},
    {.name = "command1", .kind = Kind::Button, .text = "确定", .rect = {3255, 105, 1275, 435}},
    {.name = "Command3",
     .kind = Kind::Button,
     .text = "准备计算",
     .rect = {5250, 1050, 960, 330},
     .disabled = true},
    {.name = "Command6", .kind = Kind::Button, .text = "退出", .rect = {9135, 0, 960, 435}},
    {.name = "Text2",
     .kind = Kind::TextBox,
     .rect = {1050, 1050, 1275, 330},
     .inTable = true,
     .accessibleName = "第{}门课程"},
    {.name = "Label2",
     .kind = Kind::Label,
     .text = ws::kStartCaption,
     .rect = {210, 1110, 855, 225},
     .inTable = true},
    {.name = "Text3",
     .kind = Kind::TextBox,
     .rect = {2940, 1050, 750, 330},
     .inTable = true,
     .numeric = true,
     .accessibleName = "第{}门学分"},
    {.name = "Label3", .kind = Kind::Label, .text = "学分", .rect = {3045, 735, 435, 225}},
    {.name = "Text4",
     .kind = Kind::TextBox,
     .rect = {3990, 1050, 435, 330},
     .inTable = true,
     .hidden = true,
     .readOnly = true,
     .accessibleName = "第{}门绩点"},
    {.name = "Label4", .kind = Kind::Label, .text = "绩点", .rect = {3990, 735, 435, 225}},
    {.name = "Command2",
     .kind = Kind::Button,
     .text = "课程学分修改",
     .rect = {6615, 1050, 1275, 330},
     .disabled = true},
    {.name = "Label5",
     .kind = Kind::Label,
     .text = "输入成绩",
     .rect = {1260, 735, 855, 225},
     .hidden = true},
    {.name = "Command4",
     .kind = Kind::Button,
     .text = kFormulaCaption,
     .rect = {5250, 2625, 2850, 750},
     .disabled = true},
    {.name = "Label6",
     .kind = Kind::Label,
     .rect = {6615, 3675, 3060, 750},
     .font = FontSpec{Face::Song, 42, true},
     .selectable = true,
     .shrinkToFit = true},
    {.name = "Command5",
     .kind = Kind::Button,
     .text = "CE",
     .rect = {5250, 3780, 1275, 690},
     .font = FontSpec{Face::Hei, 36, true},
     .disabled = true},
    {.name = "Label7",
     .kind = Kind::Label,
     .text = Form1::kFooter,
     .rect = {5355, 6930, 4425, 540},
     .font = FontSpec{Face::Song, 10.5, false}},
    {.name = "Label8",
     .kind = Kind::Label,
     .text = kInstructions,
     .rect = {5355, 4620, 4635, 2115},
     .font = FontSpec{Face::Song, 12, false}},
};
static_assert(std::size(kLayout) == Label8 + 1);

}  // namespace

const forms::FormSpec& Form1::form() {
    return kForm;
}

std::span<const forms::ControlSpec> Form1::layout() {
    return kLayout;
}

Form1::Form1(std::unique_ptr<forms::Form> form)
    : form_(std::move(form)),
      label1_(form_->addLabel(kLayout[Label1])),
      text1_(form_->addTextBox(kLayout[Text1], {.changed =
                                                    [this](std::size_t, const std::string& text) {
                                                        sheet_.setCountText(text);
                                                    }})),
      command1_(form_->addButton(kLayout[command1], [this] { confirmCount(); })),
      command3_(form_->addButton(kLayout[Command3], [this] { prepareCalculation(); })),
      command6_(form_->addButton(kLayout[Command6], [this] { form_->close(); })),
      text2_(form_->addTextBoxArray(
          kLayout[Text2],
          {.changed = [this](std::size_t index,
                             const std::string& text) { entryChanged(index, text); },
           .lostFocus = [this](std::size_t index) { scoreLostFocus(index); }})),
      label2_(form_->addLabelArray(kLayout[Label2])),
      text3_(form_->addTextBoxArray(
          kLayout[Text3],
          {.changed = [this](std::size_t index,
                             const std::string& text) { creditChanged(index, text); }})),
      label3_(form_->addLabel(kLayout[Label3])),
      text4_(form_->addTextBoxArray(kLayout[Text4], {})),
      label4_(form_->addLabel(kLayout[Label4])),
      command2_(form_->addButton(kLayout[Command2], [this] { editCourses(); })),
      label5_(form_->addLabel(kLayout[Label5])),
      command4_(form_->addButton(kLayout[Command4], [this] { computeResult(); })),
      label6_(form_->addLabel(kLayout[Label6])),
      command5_(form_->addButton(kLayout[Command5], [this] { clearScores(); })),
      label7_(form_->addLabel(kLayout[Label7])),
      label8_(form_->addLabel(kLayout[Label8])) {
    shown_.resize(1);  // row 0's controls start as the layout has them, which is the sheet's row 0
    sheet_.setObserver(this);
    showSheet();
    text1_.setFocus();
}

Form1::~Form1() {
    // The controls go while everything their events reach is still whole.
    form_.reset();
    sheet_.setObserver(nullptr);
}

// Typing goes straight into the sheet; the controls already show it.
void Form1::entryChanged(std::size_t index, const std::string& text) {
    sheet_.setEntryText(index, text);
    shown_[index].entryText = sheet_.rows()[index].entryText;
}

void Form1::creditChanged(std::size_t index, const std::string& text) {
    sheet_.setCreditText(index, text);
    shown_[index].creditText = sheet_.rows()[index].creditText;
}

void Form1::rowAdded(std::size_t index) {
    forms::TextBox& entry = text2_.load();
    forms::Label& caption = label2_.load();
    forms::TextBox& credit = text3_.load();
    forms::TextBox& gradePoint = text4_.load();
    forms::Control* const row[] = {&entry, &caption, &credit, &gradePoint};
    const forms::Control* const above[] = {&text2_[index - 1], &label2_[index - 1],
                                           &text3_[index - 1], &text4_[index - 1]};
    // Column by column, one entry field's height plus the gap below the same column's
    // control of the row above, rounded once to single precision.
    const double height = entry.twips().height;
    for (std::size_t column = 0; column < 4; ++column) {
        row[column]->setTop(
            static_cast<float>(static_cast<double>(above[column]->twips().top) + height + kRowGap));
    }

    // The new controls copy row 0's controls, but start hidden. The copy of the rows takes
    // the room the sheet took for all of them at once: growing it by doubling touches twice
    // the fresh memory, which is most of what a first large count costs beyond later ones.
    shown_.reserve(sheet_.rows().capacity());
    ws::CourseRow shown = shown_.front();
    shown.rowVisible = false;
    shown.gradePointVisible = false;
    shown_.push_back(std::move(shown));
}

void Form1::rowRemoved(std::size_t index) {
    assert(index == text2_.ubound());
    (void)index;
    text2_.unloadLast();
    label2_.unloadLast();
    text3_.unloadLast();
    text4_.unloadLast();
    shown_.pop_back();
}

void Form1::showSheet() {
    if (text1_.text() != sheet_.countText()) {
        text1_.setText(sheet_.countText());
    }
    // Text2 holds course names until the scores are typed into it. The forms layer cannot tell
    // the two apart, so the window says which, for the keyboards that offer digits for numbers.
    const bool scores = sheet_.mode() == ws::SheetMode::ScoreEntry;
    for (std::size_t i = 0; i < sheet_.rows().size(); ++i) {
        text2_[i].setNumeric(scores);
        showRow(i);
    }
    command1_.setEnabled(sheet_.confirmEnabled());
    command3_.setEnabled(sheet_.prepareEnabled());
    command2_.setEnabled(sheet_.editEnabled());
    command4_.setEnabled(sheet_.computeEnabled());
    command5_.setEnabled(sheet_.clearEnabled());
    label5_.setVisible(sheet_.scoreHeaderVisible());
    label6_.setCaption(sheet_.resultText());
}

void Form1::showRow(std::size_t i) {
    const ws::CourseRow& row = sheet_.rows()[i];
    ws::CourseRow& shown = shown_[i];
    if (row == shown) {
        return;
    }
    if (row.entryText != shown.entryText) {
        text2_[i].setText(row.entryText);
    }
    if (row.captionText != shown.captionText) {
        label2_[i].setCaption(row.captionText);
    }
    if (row.creditText != shown.creditText) {
        text3_[i].setText(row.creditText);
    }
    if (row.creditLocked != shown.creditLocked) {
        text3_[i].setReadOnly(row.creditLocked);
    }
    if (row.gradePointText != shown.gradePointText) {
        text4_[i].setText(row.gradePointText);
    }
    if (row.gradePointVisible != shown.gradePointVisible) {
        text4_[i].setVisible(row.gradePointVisible);
    }
    if (row.rowVisible != shown.rowVisible) {
        text2_[i].setVisible(row.rowVisible);
        label2_[i].setVisible(row.rowVisible);
        text3_[i].setVisible(row.rowVisible);
    }
    shown = row;
}

void Form1::reportError(const std::string& text, forms::TextBox* fieldAtFault) {
    form_->messageBox(text, forms::MessageBoxStyle::Critical, "错误");
    if (fieldAtFault != nullptr) {
        fieldAtFault->setFocus();
    }
}

void Form1::focusFirstRow() {
    text2_[0].setFocus();
}

void Form1::confirmCount() {
    form_->beginRowChanges();
    const ws::ApplyOutcome outcome = sheet_.ApplyCourseCount();
    showSheet();
    form_->endRowChanges();

    switch (outcome) {
        case ws::ApplyOutcome::NegativeCount:
            reportError("课程数不能小于0", nullptr);  // nothing else changes
            break;
        case ws::ApplyOutcome::CountOutOfRange:
            reportError("课程数超出范围", &text1_);
            break;
        case ws::ApplyOutcome::Applied:
            focusFirstRow();
            break;
        case ws::ApplyOutcome::Unchanged:
            break;
    }
}

void Form1::prepareCalculation() {
    sheet_.PrepareCalculation();
    showSheet();
    focusFirstRow();
}

void Form1::editCourses() {
    sheet_.EditCourses();
    showSheet();
    focusFirstRow();
}

void Form1::clearScores() {
    sheet_.ClearScores();
    showSheet();
    focusFirstRow();
}

void Form1::scoreLostFocus(std::size_t index) {
    sheet_.CommitScore(index);
    showSheet();
}

void Form1::computeResult() {
    const ws::ComputeOutcome outcome = sheet_.ComputeResult();
    showSheet();
    const std::string course = std::to_string(outcome.row + 1);
    switch (outcome.failure) {
        case ws::ComputeFailure::None:
            break;
        case ws::ComputeFailure::CreditNotNumber:
            reportError("第" + course + "门课程的学分不是数字", &text3_[outcome.row]);
            break;
        case ws::ComputeFailure::ScoreNotNumber:
            reportError("第" + course + "门课程的成绩不是数字", &text2_[outcome.row]);
            break;
        case ws::ComputeFailure::GradePointNotNumber:
            reportError("第" + course + "门课程的成绩不在绩点范围内", &text2_[outcome.row]);
            break;
        case ws::ComputeFailure::ZeroWeight:
            reportError("学分×绩点之和为0，无法计算", nullptr);
            break;
        case ws::ComputeFailure::Overflow:
            reportError("计算结果超出范围", nullptr);
            break;
    }
}
