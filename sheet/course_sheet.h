// SPDX-License-Identifier: MIT
// The course sheet: everything the program knows at any moment, and every operation on it.
//
// The window holds no state of its own; it shows these fields control for control and runs
// one operation per user event. The mode is not stored: it is the combination of the command
// flags, and mode() names it.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "weighted_result.h"

namespace ws {

inline constexpr const char* kStartCaption = "课程名：";  // full-width colon
inline constexpr const char* kEditCaption = "课程名:";    // ASCII colon, after EditCourses

struct CourseRow {
    std::string entryText;  // the course name in course entry, the score in score entry
    std::string captionText = kStartCaption;  // a prompt, or the course name in score entry
    std::string creditText;
    std::string gradePointText;  // written by the scale only; never typed
    bool creditLocked = false;
    bool gradePointVisible = false;
    bool rowVisible = true;

    bool operator==(const CourseRow&) const = default;
};

enum class SheetMode { CountEntry, CourseEntry, ScoreEntry };

enum class ApplyOutcome {
    Applied,          // rows set, sheet moved to course entry
    Unchanged,        // nothing happened, nothing to say
    NegativeCount,    // nothing happened; the user is told the count cannot be negative
    CountOutOfRange,  // nothing happened; the count does not fit a signed 16-bit integer
};

// Told about each row as it comes and goes, so that the window can make and destroy the
// row's controls. An added row is already a copy of row 0 but not yet visible.
class RowObserver {
  public:
    virtual void rowAdded(std::size_t index) = 0;
    virtual void rowRemoved(std::size_t index) = 0;

  protected:
    ~RowObserver() = default;
};

class CourseSheet {
  public:
    CourseSheet();

    void setObserver(RowObserver* observer) { observer_ = observer; }

    // The three texts the user types into. Out-of-range rows are ignored, and so is a credit
    // while it is locked.
    void setCountText(std::string text) { countText_ = std::move(text); }
    void setEntryText(std::size_t row, std::string text);
    void setCreditText(std::size_t row, std::string text);

    ApplyOutcome ApplyCourseCount();
    void PrepareCalculation();
    void EditCourses();
    void ClearScores();
    // Grades the row's entry text when it reads as a number; runs whenever the row's entry
    // field loses the focus, in every mode.
    void CommitScore(std::size_t row);
    // Writes resultText, or on failure nothing at all.
    ComputeOutcome ComputeResult();

    const std::string& countText() const { return countText_; }
    const std::vector<CourseRow>& rows() const { return rows_; }
    bool confirmEnabled() const { return confirmEnabled_; }
    bool prepareEnabled() const { return prepareEnabled_; }
    bool editEnabled() const { return editEnabled_; }
    bool computeEnabled() const { return computeEnabled_; }
    bool clearEnabled() const { return clearEnabled_; }
    bool scoreHeaderVisible() const { return scoreHeaderVisible_; }
    const std::string& resultText() const { return resultText_; }
    SheetMode mode() const;

  private:
    void addRow(std::size_t index);

    std::string countText_;
    std::vector<CourseRow> rows_;
    bool confirmEnabled_ = true;
    bool prepareEnabled_ = false;
    bool editEnabled_ = false;
    bool computeEnabled_ = false;
    bool clearEnabled_ = false;
    bool scoreHeaderVisible_ = false;
    std::string resultText_;
    RowObserver* observer_ = nullptr;
};

}  // namespace ws
