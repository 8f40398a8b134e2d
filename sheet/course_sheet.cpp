// SPDX-License-Identifier: MIT
#include "course_sheet.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "grade_point_scale.h"
#include "number_text.h"

namespace ws {

// Keeps a sheet's rows and moves them between three modes, which are told from flags rather than
// stored. PrepareCalculation turns the typed entries into captions and frees the same field for
// scores, CommitScore derives a row's grade point, ComputeResult weighs the stored texts, and
// EditCourses goes back. There is at least one row throughout, since addRow copies row 0. The
// actions set the enable flags but do not check them, so the caller keeps the order.
CourseSheet::CourseSheet() : rows_(1) {}

void CourseSheet::setEntryText(std::size_t row, std::string text) {
    if (row < rows_.size()) {
        rows_[row].entryText = std::move(text);
    }
}

// A locked row ignores the write silently, as does an index past the end.
void CourseSheet::setCreditText(std::size_t row, std::string text) {
    if (row < rows_.size() && !rows_[row].creditLocked) {
        rows_[row].creditText = std::move(text);
    }
}

SheetMode CourseSheet::mode() const {
    if (confirmEnabled_) {
        return SheetMode::CountEntry;
    }
    return editEnabled_ ? SheetMode::ScoreEntry : SheetMode::CourseEntry;
}

// `index` must equal rows_.size() on entry, since the row is appended. It inherits row 0's texts
// and credit lock, and turns visible only after the observer has heard of it.
void CourseSheet::addRow(std::size_t index) {
    CourseRow row = rows_.front();
    row.gradePointVisible = false;
    row.rowVisible = false;
    rows_.push_back(std::move(row));
    if (observer_ != nullptr) {
        observer_->rowAdded(index);
    }
    rows_[index].rowVisible = true;
}

// A count of 0 keeps row 0 alone. Rows go from the end, so that the rows left are always
// numbered without gaps.
void CourseSheet::setRowCount(std::size_t count) {
    const std::size_t keep = std::max<std::size_t>(count, 1);
    while (rows_.size() > keep) {
        rows_.pop_back();
        if (observer_ != nullptr) {
            // After the pop the size is the removed row's index: going from 5 rows to 3 reports 4,
            // then 3.
            observer_->rowRemoved(rows_.size());
        }
    }
    rows_.reserve(count);
    for (std::size_t i = rows_.size(); i < count; ++i) {
        addRow(i);
    }
}

ApplyOutcome CourseSheet::ApplyCourseCount() {
    const auto count = readCount(countText_);
    if (!count) {
        return ApplyOutcome::CountOutOfRange;
    }
    if (*count < 0) {
        return ApplyOutcome::NegativeCount;
    }
    const auto n = static_cast<std::size_t>(*count);
    // With one row already there, 0 changes nothing and the mode stays. With several rows it cuts
    // down to row 0 and counts as applied.
    if (n == 0 && rows_.size() == 1) {
        return ApplyOutcome::Unchanged;
    }
    setRowCount(n);
    confirmEnabled_ = false;
    prepareEnabled_ = true;
    return ApplyOutcome::Applied;
}

// Must run while entryText still holds course entries: run again over scores, it would make
// captions of them.
void CourseSheet::PrepareCalculation() {
    editEnabled_ = true;
    computeEnabled_ = true;
    clearEnabled_ = true;
    for (CourseRow& row : rows_) {
        row.captionText = std::move(row.entryText);
        row.entryText.clear();
        row.creditLocked = true;
        // Until CommitScore fills this in, ComputeResult stops at the row with
        // GradePointNotNumber.
        row.gradePointText.clear();
        row.gradePointVisible = true;
    }
    prepareEnabled_ = false;
    scoreHeaderVisible_ = true;
}

void CourseSheet::EditCourses() {
    for (CourseRow& row : rows_) {
        row.entryText = std::move(row.captionText);  // a score typed there is dropped
        row.creditLocked = false;
        row.captionText = kEditCaption;
        // Hidden but not emptied; the old text stays until the next PrepareCalculation, so Restore
        // accepts grade points in course entry too.
        row.gradePointVisible = false;
    }
    editEnabled_ = false;
    prepareEnabled_ = true;
    scoreHeaderVisible_ = false;
    computeEnabled_ = false;
    clearEnabled_ = false;
}

void CourseSheet::ClearScores() {
    for (CourseRow& row : rows_) {
        row.entryText.clear();
    }
}

void CourseSheet::CommitScore(std::size_t index) {
    if (index >= rows_.size()) {
        return;
    }
    CourseRow& row = rows_[index];
    const auto score = readNumber(row.entryText);
    if (!score) {
        return;  // not a number: the grade point stays as it was
    }
    // A score in no band empties the grade point rather than leave one that belongs to an
    // earlier score, which the next computation would silently weigh with.
    const auto gradePoint = GradePointScale(*score);
    row.gradePointText = gradePoint ? formatNumber(*gradePoint) : std::string();
}

// Stops at the first failing row, testing credit, then score, then grade point; the previous
// resultText_ then stays. The grade point is read as stored, not derived from the score, so
// CommitScore must follow each changed score.
ComputeOutcome CourseSheet::ComputeResult() {
    WeightedSum sum;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const CourseRow& row = rows_[i];
        const auto credit = readNumber(row.creditText);
        if (!credit) {
            return {ComputeFailure::CreditNotNumber, i};
        }
        const auto score = readNumber(row.entryText);
        if (!score) {
            return {ComputeFailure::ScoreNotNumber, i};
        }
        const auto gradePoint = readNumber(row.gradePointText);
        if (!gradePoint) {
            return {ComputeFailure::GradePointNotNumber, i};
        }
        if (!sum.add(*score, *credit, *gradePoint)) {
            return {ComputeFailure::Overflow, i};
        }
    }
    const auto result = sum.result();
    if (!result) {
        // No single row is to blame here, so the index 0 means nothing.
        return {ComputeFailure::ZeroWeight, 0};
    }
    resultText_ = formatNumber(*result);
    return {};
}

namespace {

// The number in a text written as the sheet writes numbers, which reads back to the same text.
std::optional<double> writtenNumber(const std::string& text) {
    const auto value = readNumber(text);
    // A text that reads as a number but that formatNumber would spell differently gives nullopt.
    return value && formatNumber(*value) == text ? value : std::nullopt;
}

bool couldBeMade(const SheetTexts& texts) {
    const auto& rows = texts.rows;
    if (rows.empty() || rows.size() > kMostRows) {
        return false;
    }
    // Each text once: a sheet of 32767 rows holds a handful of them.
    std::vector<std::string_view> gradePoints;
    // An empty grade point passes, as PrepareCalculation and CommitScore both leave such rows. The
    // views in gradePoints point into `texts`, which outlives them.
    for (const CourseRow& row : rows) {
        const std::string& text = row.gradePointText;
        if (text.empty() ||
            std::find(gradePoints.begin(), gradePoints.end(), text) != gradePoints.end()) {
            continue;
        }
        if (const auto gradePoint = writtenNumber(text);
            !gradePoint || !IsGradePoint(*gradePoint)) {
            return false;
        }
        gradePoints.push_back(text);
    }
    if (!texts.resultText.empty() && !writtenNumber(texts.resultText)) {
        return false;
    }
    // Before the first PrepareCalculation every caption is the first one and nothing has been
    // computed; EditCourses writes its own caption into every row.
    const std::string& caption = rows.front().captionText;
    // addRow copies row 0's caption, so the captions agree until PrepareCalculation gives each row
    // its own.
    const bool sameCaptions = std::all_of(
        rows.begin(), rows.end(), [&](const auto& row) { return row.captionText == caption; });
    const bool untouched = caption == kStartCaption && texts.resultText.empty();
    switch (texts.mode) {
        case SheetMode::CountEntry:
            return rows.size() == 1 && untouched;
        case SheetMode::CourseEntry:
            return sameCaptions && (untouched || caption == kEditCaption);
        case SheetMode::ScoreEntry:
            // Captions here come from typed entries, so they may hold anything and differ.
            return true;
    }
    return false;
}

}  // namespace

// Checks before it changes anything, so a refusal leaves the sheet as it was.
bool CourseSheet::Restore(SheetTexts texts) {
    if (!couldBeMade(texts)) {
        return false;
    }
    setRowCount(texts.rows.size());
    const bool scores = texts.mode == SheetMode::ScoreEntry;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        CourseRow& row = rows_[i];
        row = std::move(texts.rows[i]);
        // The flags follow from the mode, whatever the given row carried.
        row.creditLocked = scores;
        row.gradePointVisible = scores;
        row.rowVisible = true;
    }
    countText_ = std::move(texts.countText);
    resultText_ = std::move(texts.resultText);
    // These must agree with mode(): for ScoreEntry, confirmEnabled_ is false and editEnabled_
    // true, which reads back as ScoreEntry.
    confirmEnabled_ = texts.mode == SheetMode::CountEntry;
    prepareEnabled_ = texts.mode == SheetMode::CourseEntry;
    editEnabled_ = scores;
    computeEnabled_ = scores;
    clearEnabled_ = scores;
    scoreHeaderVisible_ = scores;
    return true;
}

}  // namespace ws
