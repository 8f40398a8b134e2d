// SPDX-License-Identifier: MIT
#include "main_window.h"

#include <cassert>
#include <optional>
#include <string>
#include <utility>

#include "form1_record.h"

namespace {

// Binds the window's controls to the course sheet it owns, so that the sheet decides and the
// controls follow. Typed text goes from a control's changed event into the sheet, while a button
// click or a score field losing the focus runs one sheet operation and then showSheet(), which
// writes back what differs. When the sheet grows or shrinks, rowAdded() and rowRemoved() keep the
// four control arrays and shown_ at the sheet's row count, which showSheet() relies on to index
// them all alike. Outcomes that need the user's attention end in reportError().
const forms::ControlSpec& layoutOf(form1::Control control) {
    return form1::controls()[control];
}

}  // namespace

const forms::FormSpec& Form1::form() {
    return form1::formSpec();
}

std::span<const forms::ControlSpec> Form1::layout() {
    return form1::controls();
}

// form_ is declared before the control references, so it is already filled when their initializers
// call it. The handlers capture this and run against sheet_ and shown_, which are declared earlier
// still.
Form1::Form1(std::unique_ptr<forms::Form> form)
    : form_(std::move(form)),
      label1_(form_->addLabel(layoutOf(form1::Label1))),
      text1_(form_->addTextBox(
          layoutOf(form1::Text1),
          {.changed = [this](std::size_t,
                             const std::string& text) { sheet_.setCountText(text); }})),
      command1_(form_->addButton(layoutOf(form1::command1), [this] { confirmCount(); })),
      command3_(form_->addButton(layoutOf(form1::Command3), [this] { prepareCalculation(); })),
      command6_(form_->addButton(layoutOf(form1::Command6), [this] { form_->close(); })),
      text2_(form_->addTextBoxArray(
          layoutOf(form1::Text2),
          {.changed = [this](std::size_t index,
                             const std::string& text) { entryChanged(index, text); },
           .lostFocus = [this](std::size_t index) { scoreLostFocus(index); }})),
      label2_(form_->addLabelArray(layoutOf(form1::Label2))),
      text3_(form_->addTextBoxArray(
          layoutOf(form1::Text3),
          {.changed = [this](std::size_t index,
                             const std::string& text) { creditChanged(index, text); }})),
      label3_(form_->addLabel(layoutOf(form1::Label3))),
      text4_(form_->addTextBoxArray(layoutOf(form1::Text4), {})),
      label4_(form_->addLabel(layoutOf(form1::Label4))),
      command2_(form_->addButton(layoutOf(form1::Command2), [this] { editCourses(); })),
      label5_(form_->addLabel(layoutOf(form1::Label5))),
      command4_(form_->addButton(layoutOf(form1::Command4), [this] { computeResult(); })),
      label6_(form_->addLabel(layoutOf(form1::Label6))),
      command5_(form_->addButton(layoutOf(form1::Command5), [this] { clearScores(); })),
      label7_(form_->addLabel(layoutOf(form1::Label7))),
      label8_(form_->addLabel(layoutOf(form1::Label8))) {
    shown_.resize(1);  // row 0's controls start as the layout has them, which is the sheet's row 0
    // The observer is set only now because rowAdded() needs the control arrays and a first entry
    // in shown_ to copy.
    sheet_.setObserver(this);
    showSheet();
    text1_.setFocus();
}

Form1::~Form1() {
    // The controls go while everything their events reach is still whole.
    form_.reset();
    sheet_.setObserver(nullptr);
}

// Holds the same three things that restore() takes back: the sheet, the focused control and the
// table's scroll position.
std::string Form1::record() const {
    return form1::writeRecord(sheet_, form_->focusedControl(), form_->tableScroll());
}

// Text that cannot be read returns false before the sheet or a control is touched.
bool Form1::restore(std::string_view text) {
    std::optional<form1::Record> kept = form1::readRecord(text);
    if (!kept) {
        return false;
    }
    form_->beginRowChanges();
    const bool restored = sheet_.Restore(std::move(kept->sheet));
    if (restored) {
        showSheet();
    }
    // Runs whether or not the sheet accepted the record, so that beginRowChanges() is never left
    // open.
    form_->endRowChanges();
    if (restored) {
        // Focus and scroll wait until the restored rows stand. The scroll comes second, so the
        // recorded position has the last word over any scrolling the focus causes.
        form_->focusControl(kept->focus);
        form_->scrollTable(kept->scroll);
    }
    return restored;
}

// Typing goes straight into the sheet; the controls already show it.
void Form1::entryChanged(std::size_t index, const std::string& text) {
    sheet_.setEntryText(index, text);
    // Recording the new text here leaves showRow() no difference to act on, so it does not write
    // the field again under the user's cursor.
    shown_[index].entryText = sheet_.rows()[index].entryText;
}

void Form1::creditChanged(std::size_t index, const std::string& text) {
    sheet_.setCreditText(index, text);
    shown_[index].creditText = sheet_.rows()[index].creditText;
}

// Appends one control to each array, so index must be the new last row and at least 1: the
// positions are taken from row index - 1.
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
        // With the control above at 1200 twips and an entry field 300 high, the new top is 1500
        // plus kRowGap, whichever column it is.
        row[column]->setTop(static_cast<float>(static_cast<double>(above[column]->twips().top) +
                                               height + form1::kRowGap));
    }

    // The new controls copy row 0's controls, but start hidden. The copy of the rows takes
    // the room the sheet took for all of them at once: growing it by doubling touches twice
    // the fresh memory, which is most of what a first large count costs beyond later ones.
    shown_.reserve(sheet_.rows().capacity());
    ws::CourseRow shown = shown_.front();
    // Recording both flags as false matches the hidden controls, so the next showRow() sees a
    // difference and shows those the sheet wants visible.
    shown.rowVisible = false;
    shown.gradePointVisible = false;
    shown_.push_back(std::move(shown));
}

// Rows leave from the end only, since unloadLast() and pop_back() take no index. The cast below
// keeps index used when NDEBUG removes the assert.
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
    // A count the user typed is already in the sheet through the changed event, so the field is
    // rewritten only when the sheet's text came from elsewhere, such as restore().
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
    // What the fields are heard as follows the mode too.
    const form1::RowSpeech& speech = form1::rowSpeech(sheet_.mode());
    text2_.setAccessibleName(speech.entry.name, speech.entry.describedBy);
    text3_.setAccessibleName(speech.credit.name, speech.credit.describedBy);
    text4_.setAccessibleName(speech.gradePoint.name, speech.gradePoint.describedBy);
    command1_.setEnabled(sheet_.confirmEnabled());
    command3_.setEnabled(sheet_.prepareEnabled());
    command2_.setEnabled(sheet_.editEnabled());
    command4_.setEnabled(sheet_.computeEnabled());
    command5_.setEnabled(sheet_.clearEnabled());
    label5_.setVisible(sheet_.scoreHeaderVisible());
    label6_.setCaption(sheet_.resultText());
}

// Compares the sheet's row with what the controls last showed and calls only the setters that
// differ. If a commit changes just gradePointText, Text4 gets one setText() and the other fields
// are left alone.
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
    // Text4 is missing here because it follows gradePointVisible, not the row's own flag.
    if (row.rowVisible != shown.rowVisible) {
        text2_[i].setVisible(row.rowVisible);
        label2_[i].setVisible(row.rowVisible);
        text3_[i].setVisible(row.rowVisible);
    }
    // Comes last, as the comparisons above need the old values.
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

// The sheet's row changes and their display share one bracket. The message and the focus come
// after it, when the rows are settled.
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

// Runs whenever a Text2 field loses the focus, without testing the mode here. It moves no focus,
// which is already on its way to another control.
void Form1::scoreLostFocus(std::size_t index) {
    sheet_.CommitScore(index);
    showSheet();
}

void Form1::computeResult() {
    const ws::ComputeOutcome outcome = sheet_.ComputeResult();
    // Shown before any message, so the window already matches the sheet while the message box is
    // open.
    showSheet();
    // Rows count from 0 and the messages from 1: row 2 is reported as 第3门课程. The text is used only
    // by the failures that name a row.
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
            // The focus goes to the score in Text2, not to the grade point in Text4, because the
            // score is what the user has to correct.
            reportError("第" + course + "门课程的成绩不在绩点范围内", &text2_[outcome.row]);
            break;
        case ws::ComputeFailure::ZeroWeight:
            // The sum covers all courses, so no single field is at fault and the focus is left
            // alone.
            reportError("学分×绩点之和为0，无法计算", nullptr);
            break;
        case ws::ComputeFailure::Overflow:
            reportError("计算结果超出范围", nullptr);
            break;
    }
}
