// SPDX-License-Identifier: MIT
// The course sheet: everything the program knows at any moment, and every operation on it.
//
// The window holds no state of its own; it shows these fields control for control and runs
// one operation per user event. The mode is not stored: it is the combination of the command
// flags, and mode() names it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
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

// The most rows a sheet has: the largest course count, which fits a signed 16-bit integer.
inline constexpr auto kMostRows =
    static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max());

// A sheet as its texts and its mode, which is all Restore() needs: the flags of the sheet and
// of its rows follow from the mode, and those of `rows` are not read.
struct SheetTexts {
    SheetMode mode = SheetMode::CountEntry;
    std::string countText;
    std::vector<CourseRow> rows;
    std::string resultText;
};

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
    // The sheet made as `texts` has it, rows added and removed as by ApplyCourseCount, when
    // the operations could have made it: from 1 to kMostRows rows; in count entry one row
    // with the first caption and no result; in course entry one caption in every row, the
    // first (and no result yet) or the one EditCourses writes; grade points that the scale
    // gives, and a result, written as the sheet writes numbers. Anything else is read as
    // coming from somewhere else than this sheet, and changes nothing: false.
    bool Restore(SheetTexts texts);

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
    void setRowCount(std::size_t count);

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
