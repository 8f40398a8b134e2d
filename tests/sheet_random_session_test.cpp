// SPDX-License-Identifier: MIT
// Random sessions on the sheet: thousands of seeded sequences of the operations the window
// offers in each mode, with texts of every kind, checking the mode table and the sheet's
// invariants after every step, that an operation that failed changed nothing, and that every
// sheet met comes back whole from its texts.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "course_sheet.h"
#include "number_text.h"

namespace ws {
namespace {

// Holds copies rather than references, so a snapshot taken before an operation keeps the old state
// while the sheet changes. The mode is not stored, but shows through the six flags, whose
// combinations checkInvariants ties to it.
struct Snapshot {
    std::string countText;
    std::vector<CourseRow> rows;
    bool flags[6];
    std::string resultText;

    // The order of the flags carries no meaning, but it must stay the same for every snapshot,
    // since they are compared position by position.
    explicit Snapshot(const CourseSheet& s)
        : countText(s.countText()),
          rows(s.rows()),
          flags{s.confirmEnabled(), s.prepareEnabled(), s.editEnabled(),
                s.computeEnabled(), s.clearEnabled(),   s.scoreHeaderVisible()},
          resultText(s.resultText()) {}
    // Built-in arrays do not compare by value with ==, hence std::equal for the flags.
    bool operator==(const Snapshot& o) const {
        return countText == o.countText && rows == o.rows &&
               std::equal(std::begin(flags), std::end(flags), std::begin(o.flags)) &&
               resultText == o.resultText;
    }
};

// The engine is the only state, so every choice depends on the draws before it. Adding or removing
// one call to pick changes the rest of the session for a given seed.
class Session {
  public:
    explicit Session(unsigned seed) : random_(seed) {}

    // A text of one of the kinds a user could type or paste.
    std::string text() {
        static const std::vector<std::string> fixed = {
            "",         " ",     "abc",    "优秀",   "85",     " 90 ",
            "89.5",     "63.5",  "100",    "101",    "-5",     "0",
            "3.7",      "1e400", "-1e400", "1e-400", "4e-320", "1e30",
            "-1e30",    "3,7",   "0x10",   "inf",    "nan",    "\xEF\xBC\x98\xEF\xBC\x95",
            "\u300072", "--1",   ".",      "5.",     "+2"};
        // Two draws in twelve give a run of one character and eight fall through to the fixed
        // list, so the odd texts there dominate.
        switch (pick(12)) {
            case 0:
                // Gives -10 to 119. The cast comes before the subtraction because std::size_t
                // would wrap: a pick of 3 must become -7.
                return std::to_string(static_cast<int>(pick(130)) - 10);
            case 1:
                // Gives 0 to 99.9 in tenths, always with six decimals: a pick of 855 becomes
                // "85.500000".
                return std::to_string(static_cast<double>(pick(1000)) / 10);
            case 2:
            case 3: {
                // Runs of one character, now and then a megabyte long.
                const std::size_t length = pick(200) == 0 ? std::size_t{1} << 20 : 1 + pick(400);
                std::string run(length, pick(2) == 0 ? static_cast<char>('0' + pick(10)) : 'x');
                return run;
            }
            default:
                return fixed[pick(fixed.size())];
        }
    }

    std::string countText() {
        static const std::vector<std::string> odd = {"",    "abc",   "-2",  "-0.4",   "2.5",
                                                     "3.5", "32768", "1e9", "-40000", "0"};
        // One draw in three takes an odd text, the others a whole number from 0 to 11, which keeps
        // the sheets small.
        return pick(3) == 0 ? odd[pick(odd.size())] : std::to_string(pick(12));
    }

    // Returns an index from 0 to n - 1, as the distribution includes both bounds. n must be at
    // least 1, because 0 - 1 would wrap to the largest std::size_t.
    std::size_t pick(std::size_t n) {
        // The standard does not fix this distribution's algorithm, so a seed replays the same
        // session only with the same C++ library.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

  private:
    std::mt19937 random_;
};

// Compared as text, so "3.0" would fail where "3" passes. The empty text stands for a row without
// a grade point.
const std::set<std::string> kGradePoints = {"",    "1", "1.5", "2",   "2.3",
                                            "2.7", "3", "3.3", "3.7", "4"};

// Passes on only the mode and the texts. The flags and each row's locks and visibility are left
// out, so Restore has to work them out itself.
SheetTexts textsOf(const CourseSheet& sheet) {
    SheetTexts texts{.mode = sheet.mode(),
                     .countText = sheet.countText(),
                     .rows = {},
                     .resultText = sheet.resultText()};
    for (const CourseRow& row : sheet.rows()) {
        // The braces fill the row by position, so this order must match that of its fields.
        texts.rows.push_back({row.entryText, row.captionText, row.creditText, row.gradePointText});
    }
    return texts;
}

// Returns void because ASSERT macros need it. A failure leaves only this function, so the caller
// has to ask for it with HasFatalFailure.
void checkInvariants(const CourseSheet& sheet) {
    ASSERT_FALSE(sheet.rows().empty());
    // These two flags choose the branch and each branch pins the remaining ones, so 3 of the 64
    // possible combinations of six flags pass.
    const bool count = sheet.confirmEnabled();
    const bool score = sheet.editEnabled();
    // Exactly the three combinations of the mode table occur.
    if (count) {
        ASSERT_EQ(sheet.mode(), SheetMode::CountEntry);
        ASSERT_FALSE(sheet.prepareEnabled() || sheet.editEnabled() || sheet.computeEnabled() ||
                     sheet.clearEnabled() || sheet.scoreHeaderVisible());
    } else if (score) {
        ASSERT_EQ(sheet.mode(), SheetMode::ScoreEntry);
        ASSERT_TRUE(!sheet.prepareEnabled() && sheet.computeEnabled() && sheet.clearEnabled() &&
                    sheet.scoreHeaderVisible());
    } else {
        ASSERT_EQ(sheet.mode(), SheetMode::CourseEntry);
        ASSERT_TRUE(sheet.prepareEnabled() && !sheet.computeEnabled() && !sheet.clearEnabled() &&
                    !sheet.scoreHeaderVisible());
    }
    for (const CourseRow& row : sheet.rows()) {
        ASSERT_TRUE(row.rowVisible);
        ASSERT_EQ(row.creditLocked, score);
        ASSERT_EQ(row.gradePointVisible, score);
        ASSERT_TRUE(kGradePoints.count(row.gradePointText)) << row.gradePointText;
        // During score entry the caption may be any text, so it is checked only in the other two
        // modes.
        if (!score) {
            ASSERT_TRUE(row.captionText == kStartCaption || row.captionText == kEditCaption);
        }
    }
    ASSERT_TRUE(sheet.resultText().empty() || isNumber(sheet.resultText()));
}

TEST(RandomSession, KeepsTheModeTableAndInvariants) {
    constexpr unsigned kSessions = 2000;
    for (unsigned seed = 1; seed <= kSessions; ++seed) {
        // Adds the seed to the message of any failure in this scope, including those raised inside
        // checkInvariants.
        SCOPED_TRACE("session seed " + std::to_string(seed));
        Session random(seed);
        CourseSheet sheet;
        for (int step = 0; step < 40; ++step) {
            // Drawn before the operation, so the index fits the rows as they are now. This relies
            // on the sheet having at least one row, which checkInvariants confirms after each
            // step.
            const std::size_t row = random.pick(sheet.rows().size());
            const Snapshot before(sheet);
            // Each step performs one operation from those of the current mode, so sessions move
            // between modes only through the sheet's own operations.
            switch (sheet.mode()) {
                case SheetMode::CountEntry:
                    switch (random.pick(5)) {
                        case 0:
                            sheet.setCountText(random.countText());
                            break;
                        case 1:
                            sheet.setEntryText(0, random.text());
                            break;
                        case 2:
                            sheet.setCreditText(0, random.text());
                            break;
                        case 3:
                            sheet.CommitScore(0);
                            break;
                        default:
                            if (sheet.ApplyCourseCount() != ApplyOutcome::Applied) {
                                ASSERT_TRUE(Snapshot(sheet) == before)
                                    << "a refused count changed the sheet";
                            }
                    }
                    break;
                case SheetMode::CourseEntry:
                    switch (random.pick(5)) {
                        case 0:
                            sheet.setEntryText(row, random.text());
                            break;
                        case 1:
                            sheet.setCreditText(row, random.text());
                            break;
                        case 2:
                            sheet.CommitScore(row);
                            break;
                        case 3:
                            sheet.setCountText(random.countText());
                            break;
                        default:
                            sheet.PrepareCalculation();
                    }
                    break;
                case SheetMode::ScoreEntry:
                    switch (random.pick(6)) {
                        // Two cases of six enter a text, giving commits and computations more
                        // filled rows to work on.
                        case 0:
                        case 1:
                            sheet.setEntryText(row, random.text());
                            break;
                        case 2: {
                            // Read before the commit, so that the check below judges the text that
                            // was committed, whatever CommitScore does to the row.
                            const bool number = isNumber(sheet.rows()[row].entryText);
                            sheet.CommitScore(row);
                            if (!number) {
                                ASSERT_TRUE(Snapshot(sheet) == before)
                                    << "a text that is no number was graded";
                            }
                            break;
                        }
                        case 3:
                            if (!sheet.ComputeResult().ok()) {
                                ASSERT_TRUE(Snapshot(sheet) == before)
                                    << "a failed computation changed the sheet";
                            }
                            break;
                        case 4:
                            sheet.ClearScores();
                            break;
                        default:
                            sheet.EditCourses();
                    }
                    break;
            }
            checkInvariants(sheet);
            // A fresh sheet each time, so nothing but the texts can carry state over. The
            // comparison then also covers the flags and row states that textsOf does not pass.
            CourseSheet restored;
            ASSERT_TRUE(restored.Restore(textsOf(sheet))) << "a sheet met does not restore";
            ASSERT_TRUE(Snapshot(restored) == Snapshot(sheet)) << "restored, the sheet differs";
            // Without this, a failed invariant would not stop the session, and later steps would
            // add failures that hide the first.
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

}  // namespace
}  // namespace ws
