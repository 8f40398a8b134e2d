// SPDX-License-Identifier: MIT
#include "course_sheet.h"

#include <gtest/gtest.h>

#include "named_case.h"

#include <string>
#include <vector>

namespace ws {
namespace {

// Records the row notifications, and what the added row looked like when its controls
// would be made.
class RecordingObserver : public RowObserver {
  public:
    // Only a reference is kept, so the sheet must outlive the observer and every read sees the
    // sheet as it stands at that moment.
    explicit RecordingObserver(const CourseSheet& sheet) : sheet_(sheet) {}
    void rowAdded(std::size_t index) override {
        // The sign and the index go into one list, so a test comparing it checks the kind, the row
        // and the order of the notifications together.
        events.push_back(std::string("+").append(std::to_string(index)));
        // The new row must already be in the sheet when it is announced; at() throws if it is not,
        // which fails the test.
        const CourseRow& row = sheet_.rows().at(index);
        // Read during the notification, because rows that are added hidden have become visible by
        // the time the count has been applied.
        visibleWhenAdded.push_back(row.rowVisible);
    }
    void rowRemoved(std::size_t index) override {
        events.push_back(std::string("-").append(std::to_string(index)));
        // Rows leave from the end, so after row 4 of five goes the size is 4 and the check holds;
        // a size still at 5 would mean the notice came too early.
        EXPECT_LE(sheet_.rows().size(), index) << "a removed row must be gone from the sheet";
    }
    std::vector<std::string> events;
    std::vector<bool> visibleWhenAdded;

  private:
    const CourseSheet& sheet_;
};

class SheetTest : public testing::Test {
  protected:
    // Both members are fully built before the constructor's body runs, so the address handed over
    // is that of a finished observer.
    SheetTest() { sheet.setObserver(&observer); }

    // Enters the count and applies it, as two separate steps. A failed ASSERT_EQ returns from this
    // helper only, so the calling test goes on with its next line.
    void applyCount(const std::string& text, ApplyOutcome expected = ApplyOutcome::Applied) {
        sheet.setCountText(text);
        ASSERT_EQ(sheet.ApplyCourseCount(), expected);
    }

    // Declared before the observer, whose initialiser binds a reference to it; members are built
    // in the order of their declaration.
    CourseSheet sheet;
    RecordingObserver observer{sheet};
};

// The flags of each mode, as one row of the mode table.
struct ModeFlags {
    // The order matters: flagsOf and the three constants below fill these fields by position.
    bool confirm, prepare, edit, compute, clear, scoreHeader;
    // Lets one EXPECT_EQ compare all six flags, so a button wrongly left on fails as surely as one
    // left off.
    bool operator==(const ModeFlags&) const = default;
};

ModeFlags flagsOf(const CourseSheet& s) {
    return {s.confirmEnabled(), s.prepareEnabled(), s.editEnabled(),
            s.computeEnabled(), s.clearEnabled(),   s.scoreHeaderVisible()};
}

// Only confirming is possible until a count has been applied.
constexpr ModeFlags kCountEntry{true, false, false, false, false, false};
constexpr ModeFlags kCourseEntry{false, true, false, false, false, false};
// Confirm and prepare are both off here, so the way back to the names is EditCourses, which turns
// prepare on again.
constexpr ModeFlags kScoreEntry{false, false, true, true, true, true};

TEST_F(SheetTest, StartsInCountEntryWithOneRow) {
    EXPECT_EQ(sheet.mode(), SheetMode::CountEntry);
    EXPECT_EQ(flagsOf(sheet), kCountEntry);
    ASSERT_EQ(sheet.rows().size(), 1u);
    // Comparing with a default row pins every field at once, flags included; the caption's exact
    // text is then checked by itself.
    EXPECT_EQ(sheet.rows()[0], CourseRow{});
    EXPECT_EQ(sheet.rows()[0].captionText, "课程名：");
    EXPECT_EQ(sheet.countText(), "");
    EXPECT_EQ(sheet.resultText(), "");
}

// The expected rows include row 0, which is there from the start, so a count that changes nothing
// expects 1.
struct CountCase : NamedCase {
    const char* text;
    ApplyOutcome outcome;
    std::size_t rows;
};

// SheetTest already brings in testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class ApplyCount : public SheetTest, public testing::WithParamInterface<CountCase> {};

TEST_P(ApplyCount, SetsRowsOrLeavesSheetAlone) {
    const auto& c = GetParam();
    // A name in row 0 makes the comparison below meaningful: a refused count that reset the row
    // would show.
    sheet.setEntryText(0, "数学");
    // A copy taken before the count, to compare the rows with afterwards.
    const CourseSheet before = sheet;
    applyCount(c.text, c.outcome);
    EXPECT_EQ(sheet.rows().size(), c.rows);
    if (c.outcome == ApplyOutcome::Applied) {
        EXPECT_EQ(sheet.mode(), SheetMode::CourseEntry);
        EXPECT_EQ(flagsOf(sheet), kCourseEntry);
    } else {
        EXPECT_EQ(flagsOf(sheet), kCountEntry);
        EXPECT_EQ(sheet.rows(), before.rows());
        EXPECT_TRUE(observer.events.empty());
    }
}

// Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is checked after
// rounding, so 32767.5 becomes 32768 and is refused, while -0.4 becomes 0 and is reported as
// Unchanged, not as negative.
INSTANTIATE_TEST_SUITE_P(
    Counts, ApplyCount,
    testing::Values(CountCase{"Three", "3", ApplyOutcome::Applied, 3},
                    CountCase{"One", "1", ApplyOutcome::Applied, 1},
                    CountCase{"HalfDown", "2.5", ApplyOutcome::Applied, 2},
                    CountCase{"HalfUp", "3.5", ApplyOutcome::Applied, 4},
                    CountCase{"Largest", "32767", ApplyOutcome::Applied, 32767},
                    CountCase{"Empty", "", ApplyOutcome::Unchanged, 1},
                    CountCase{"Letters", "abc", ApplyOutcome::Unchanged, 1},
                    CountCase{"RoundsToZero", "-0.4", ApplyOutcome::Unchanged, 1},
                    CountCase{"Negative", "-2", ApplyOutcome::NegativeCount, 1},
                    CountCase{"OutOfRange", "32768", ApplyOutcome::CountOutOfRange, 1},
                    CountCase{"HalfAboveLargest", "32767.5", ApplyOutcome::CountOutOfRange, 1}),
    RowName{});

// A refused count leaves the sheet in count entry, so a second try must work without any reset.
TEST_F(SheetTest, NegativeCountCanBeCorrected) {
    applyCount("-2", ApplyOutcome::NegativeCount);
    applyCount("2");
    EXPECT_EQ(sheet.rows().size(), 2u);
}

TEST_F(SheetTest, AddedRowsCopyRowZeroAndAreAnnouncedBeforeTheyShow) {
    sheet.setEntryText(0, "数学");
    sheet.setCreditText(0, "4");
    sheet.CommitScore(0);  // a name that is no number leaves the grade point empty
    applyCount("3");
    // Row 0 already exists, so a count of 3 announces only rows 1 and 2, in ascending order.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"+1", "+2"}));
    // Each row is still hidden when announced, yet visible in the loop below, so showing it is a
    // later step than adding it.
    EXPECT_EQ(observer.visibleWhenAdded, (std::vector<bool>{false, false}));
    for (const CourseRow& row : sheet.rows()) {
        EXPECT_EQ(row.entryText, "数学");
        EXPECT_EQ(row.creditText, "4");
        EXPECT_EQ(row.captionText, "课程名：");
        EXPECT_TRUE(row.rowVisible);
        EXPECT_FALSE(row.gradePointVisible);
    }
}

// Only reachable by calling the operation again, which the window never offers; the sheet
// still keeps its rows numbered without gaps.
TEST_F(SheetTest, LaterCountsRemoveRowsFromTheEnd) {
    applyCount("5");
    observer.events.clear();
    applyCount("3");
    // The highest index goes first, so the rows that remain keep their numbers throughout.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"-4", "-3"}));
    EXPECT_EQ(sheet.rows().size(), 3u);
    observer.events.clear();
    // Row 0 is never removed, so zero leaves one row. Here there are rows to remove and the
    // outcome is Applied; on a fresh sheet a count rounding to zero is Unchanged.
    applyCount("0");
    EXPECT_EQ(observer.events, (std::vector<std::string>{"-2", "-1"}));
    EXPECT_EQ(sheet.rows().size(), 1u);
}

TEST_F(SheetTest, PrepareMovesNamesIntoCaptionsAndEditMovesThemBack) {
    applyCount("2");
    sheet.setEntryText(0, "数学");
    sheet.setEntryText(1, "英语");
    sheet.setCreditText(0, "4");
    sheet.setCreditText(1, "3");

    // The entry field serves two purposes: it holds the name before this call and the score after
    // it. The name is kept in the caption meanwhile.
    sheet.PrepareCalculation();
    EXPECT_EQ(sheet.mode(), SheetMode::ScoreEntry);
    EXPECT_EQ(flagsOf(sheet), kScoreEntry);
    EXPECT_EQ(sheet.rows()[0].captionText, "数学");
    EXPECT_EQ(sheet.rows()[1].captionText, "英语");
    for (const CourseRow& row : sheet.rows()) {
        EXPECT_EQ(row.entryText, "");
        EXPECT_EQ(row.gradePointText, "");
        EXPECT_TRUE(row.creditLocked);
        EXPECT_TRUE(row.gradePointVisible);
    }
    sheet.setCreditText(0, "9");
    EXPECT_EQ(sheet.rows()[0].creditText, "4") << "a locked credit takes no typing";

    // This score does not survive EditCourses, which writes the name from the caption over it; the
    // grade point 4 made from it does.
    sheet.setEntryText(0, "95");
    sheet.CommitScore(0);
    sheet.EditCourses();
    EXPECT_EQ(sheet.mode(), SheetMode::CourseEntry);
    EXPECT_EQ(flagsOf(sheet), kCourseEntry);
    EXPECT_EQ(sheet.rows()[0].entryText, "数学");
    EXPECT_EQ(sheet.rows()[1].entryText, "英语");
    for (const CourseRow& row : sheet.rows()) {
        EXPECT_EQ(row.captionText, "课程名:") << "ASCII colon after editing";
        EXPECT_FALSE(row.creditLocked);
        EXPECT_FALSE(row.gradePointVisible);
    }
    EXPECT_EQ(sheet.rows()[0].gradePointText, "4") << "kept, hidden, until the next prepare";
    // Preparing again empties the old grade point, so it cannot be shown beside a score not yet
    // typed.
    sheet.PrepareCalculation();
    EXPECT_EQ(sheet.rows()[0].gradePointText, "");
}

TEST_F(SheetTest, ClearEmptiesScoresOnly) {
    applyCount("2");
    sheet.setCreditText(0, "2");
    sheet.setCreditText(1, "2");
    sheet.PrepareCalculation();
    sheet.setEntryText(0, "95");
    sheet.setEntryText(1, "70");
    sheet.CommitScore(0);
    sheet.CommitScore(1);
    ASSERT_TRUE(sheet.ComputeResult().ok());
    // Copied before clearing, so the checks below compare against the text as it was and need no
    // literal.
    const std::string result = sheet.resultText();

    // Clearing touches the entries alone. Grade points and the result stay as last computed until
    // a score is committed or the result is computed anew.
    sheet.ClearScores();
    EXPECT_EQ(sheet.rows()[0].entryText, "");
    EXPECT_EQ(sheet.rows()[1].entryText, "");
    EXPECT_EQ(sheet.rows()[0].gradePointText, "4");
    EXPECT_EQ(sheet.rows()[1].gradePointText, "2");
    EXPECT_EQ(sheet.resultText(), result);
    EXPECT_EQ(flagsOf(sheet), kScoreEntry);
    sheet.EditCourses();
    EXPECT_EQ(sheet.resultText(), result);
}

TEST_F(SheetTest, OutOfRangeRowsAreIgnored) {
    sheet.setEntryText(5, "x");
    sheet.setCreditText(5, "x");
    sheet.CommitScore(5);
    // The sheet has one row, so index 5 is past the end; equality with a single default row shows
    // that nothing was added or altered.
    EXPECT_EQ(sheet.rows(), std::vector<CourseRow>(1));
}

// A whole session as the window drives it, with the exact texts a user would read.
TEST_F(SheetTest, WholeSession) {
    // Typed before the count is applied, so row 1 starts as a copy carrying this name too, until
    // its own is typed over it.
    sheet.setEntryText(0, "高数");
    applyCount("2");
    sheet.setCreditText(0, "4");
    sheet.setEntryText(1, "物理");
    sheet.setCreditText(1, "3");
    sheet.PrepareCalculation();

    sheet.setEntryText(0, "90");
    sheet.CommitScore(0);
    sheet.setEntryText(1, "80");
    sheet.CommitScore(1);
    EXPECT_EQ(sheet.rows()[0].gradePointText, "4");
    EXPECT_EQ(sheet.rows()[1].gradePointText, "3");
    ASSERT_TRUE(sheet.ComputeResult().ok());
    // This agrees with 0.7 times the mean score weighted by credit times grade point: the weights
    // are 4*4 = 16 and 3*3 = 9, so (1440 + 720) / 25 = 86.4, and 0.7 of that is 60.48.
    EXPECT_EQ(sheet.resultText(), "60.48");

    sheet.ClearScores();
    sheet.setEntryText(0, "85");
    sheet.CommitScore(0);
    sheet.setEntryText(1, "60");
    sheet.CommitScore(1);
    ASSERT_TRUE(sheet.ComputeResult().ok());
    // Compared as text, so the fifteen significant digits are part of what is tested, not only the
    // value.
    EXPECT_EQ(sheet.resultText(), "56.5505642216099");

    sheet.EditCourses();
    EXPECT_EQ(sheet.rows()[0].entryText, "高数");
    // Possible only because EditCourses unlocked the credits; in score entry this call would be
    // ignored.
    sheet.setCreditText(0, "2");
    sheet.PrepareCalculation();
    EXPECT_EQ(sheet.rows()[0].captionText, "高数");
    sheet.setEntryText(0, "60");
    sheet.CommitScore(0);
    sheet.setEntryText(1, "80");
    sheet.CommitScore(1);
    ASSERT_TRUE(sheet.ComputeResult().ok());
    EXPECT_EQ(sheet.resultText(), "53.4545454545454");
}

// ---- Restore ---------------------------------------------------------------------------------

CourseRow named(const char* entry, const char* caption = kStartCaption, const char* credit = "",
                const char* gradePoint = "") {
    // The flags keep their defaults. That suffices as input, since Restore sets them from the mode
    // and not from the given rows.
    return {entry, caption, credit, gradePoint};
}

// Used both for sheets that must be accepted and for those that must be refused; the suite a case
// is listed in decides which.
struct RestoreCase : NamedCase {
    SheetTexts texts;
};

class Restored : public SheetTest, public testing::WithParamInterface<RestoreCase> {};

// The sheet is what the texts say, with the mode's flags in it and in every row.
TEST_P(Restored, IsTheSheetTheTextsSay) {
    const SheetTexts& texts = GetParam().texts;
    // Starts from two rows in course entry, so Restore has to replace an existing state, even
    // going back to count entry with one row.
    applyCount("2");
    ASSERT_TRUE(sheet.Restore(texts));
    EXPECT_EQ(sheet.mode(), texts.mode);
    // Indexed by the mode's numeric value, so the order here must follow that of SheetMode's
    // enumerators.
    const ModeFlags flags[] = {kCountEntry, kCourseEntry, kScoreEntry};
    EXPECT_EQ(flagsOf(sheet), flags[static_cast<int>(texts.mode)]);
    EXPECT_EQ(sheet.countText(), texts.countText);
    EXPECT_EQ(sheet.resultText(), texts.resultText);
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(sheet.rows().size(), texts.rows.size());
    const bool scores = texts.mode == SheetMode::ScoreEntry;
    for (std::size_t i = 0; i < texts.rows.size(); ++i) {
        const CourseRow& row = sheet.rows()[i];
        const CourseRow& from = texts.rows[i];
        // The texts come from the input, but the credit lock and the grade point's visibility both
        // follow the mode, and every row is visible.
        EXPECT_EQ(row, (CourseRow{from.entryText, from.captionText, from.creditText,
                                  from.gradePointText, scores, scores, true}))
            << "row " << i;
    }
}

// The texts need not match each other: a count of 3 may stand beside one row while it is not yet
// applied, and a grade point beside an empty score, as ClearScores leaves it.
INSTANTIATE_TEST_SUITE_P(
    Sheets, Restored,
    testing::Values(
        // Row 0 is typed into before any count, and graded when its field is left.
        RestoreCase{"CountEntryTyped",
                    {SheetMode::CountEntry, "3", {named("90", kStartCaption, "4", "4")}, ""}},
        RestoreCase{"CourseEntryFirstTime",
                    {SheetMode::CourseEntry,
                     "2",
                     {named("高数", kStartCaption, "4"), named("物理", kStartCaption, "3")},
                     ""}},
        RestoreCase{
            "CourseEntryEditedAfterAResult",
            {SheetMode::CourseEntry, "1", {named("高数", kEditCaption, "4", "3.7")}, "60.48"}},
        RestoreCase{"ScoreEntry",
                    {SheetMode::ScoreEntry,
                     "3",
                     {named("90", "高数", "4", "4"), named("", "物理", "3", "1.5"),
                      named("abc", "<b>英语</b>", "x", "")},
                     "56.5505642216099"}},
        RestoreCase{
            "MostRows",
            {SheetMode::CourseEntry, "32767", std::vector<CourseRow>(kMostRows, named("")), ""}}),
    RowName{});

// Rows come and go as a count applied makes and removes them, before the texts are written.
TEST_F(SheetTest, RestoreAddsAndRemovesRowsAsACountDoes) {
    applyCount("5");
    observer.events.clear();
    ASSERT_TRUE(sheet.Restore({SheetMode::CourseEntry, "", {named("a"), named("b")}, ""}));
    // Going from five rows to two removes 4, 3 and 2, and no row is added, so rows 0 and 1 are
    // reused.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"-4", "-3", "-2"}));
    observer.events.clear();
    // The rows made by the count of 5 were recorded here too and would otherwise precede the two
    // expected below.
    observer.visibleWhenAdded.clear();
    ASSERT_TRUE(sheet.Restore({SheetMode::CourseEntry, "", std::vector(4, named("c")), ""}));
    EXPECT_EQ(observer.events, (std::vector<std::string>{"+2", "+3"}));
    EXPECT_EQ(observer.visibleWhenAdded, (std::vector<bool>{false, false}));
}

// The refused sheets break the rules Restore keeps: from one to kMostRows rows, captions that fit
// the mode, a result only where one can exist, and grade points and results spelled exactly as the
// sheet writes them, so "4.0" fails where "4" passes.
class NotRestored : public SheetTest, public testing::WithParamInterface<RestoreCase> {};

TEST_P(NotRestored, ChangesNothing) {
    applyCount("2");
    sheet.setEntryText(1, "物理");
    observer.events.clear();
    // Held by value, so a partial change to the sheet's rows cannot change the expectation with
    // it.
    const std::vector<CourseRow> rows = sheet.rows();
    EXPECT_FALSE(sheet.Restore(GetParam().texts));
    EXPECT_EQ(sheet.rows(), rows);
    EXPECT_EQ(flagsOf(sheet), kCourseEntry);
    // Every refused case carries an empty count text, so a "2" still standing shows that not even
    // this field was written before the refusal.
    EXPECT_EQ(sheet.countText(), "2");
    EXPECT_TRUE(observer.events.empty());
}

// No operation makes these sheets.
INSTANTIATE_TEST_SUITE_P(
    Sheets, NotRestored,
    testing::Values(
        RestoreCase{"NoRows", {SheetMode::CourseEntry, "", {}, ""}},
        RestoreCase{"MoreRowsThanACount",
                    {SheetMode::CourseEntry, "", std::vector(kMostRows + 1, named("")), ""}},
        RestoreCase{"CountEntryWithTwoRows",
                    {SheetMode::CountEntry, "", {named(""), named("")}, ""}},
        RestoreCase{"CountEntryWithTheEditedCaption",
                    {SheetMode::CountEntry, "", {named("", kEditCaption)}, ""}},
        RestoreCase{"CountEntryWithAResult", {SheetMode::CountEntry, "", {named("")}, "60.48"}},
        RestoreCase{"CourseEntryWithANameForCaption",
                    {SheetMode::CourseEntry, "", {named("", "高数")}, ""}},
        RestoreCase{"CourseEntryWithCaptionsOfBothKinds",
                    {SheetMode::CourseEntry, "", {named(""), named("", kEditCaption)}, ""}},
        RestoreCase{"CourseEntryNotYetPreparedWithAResult",
                    {SheetMode::CourseEntry, "", {named("")}, "60.48"}},
        RestoreCase{"GradePointOffTheScale",
                    {SheetMode::ScoreEntry, "", {named("", "高数", "4", "3.5")}, ""}},
        RestoreCase{"GradePointNotAsTheSheetWritesIt",
                    {SheetMode::ScoreEntry, "", {named("", "高数", "4", "4.0")}, ""}},
        RestoreCase{"ResultNoNumber", {SheetMode::ScoreEntry, "", {named("", "高数")}, "abc"}},
        RestoreCase{"ResultNotAsTheSheetWritesIt",
                    {SheetMode::ScoreEntry, "", {named("", "高数")}, " 60.48"}},
        RestoreCase{"NoMode", {static_cast<SheetMode>(3), "", {named("")}, ""}}),
    RowName{});

}  // namespace
}  // namespace ws
