// The window's behaviour, whatever toolkit stands behind it: Form1 on the fake forms layer,
// driven as a user would drive it, with every control checked against the sheet it shows.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fake_forms.h"
#include "main_window.h"
#include "named_case.h"

namespace {

using Courses = std::vector<std::pair<std::string, std::string>>;  // name, credit

std::string row(const char* array, std::size_t index) {
    return forms::elementName(array, index);
}

class Form1Test : public ::testing::Test {
  protected:
    Form1Test() {
        auto made = std::make_unique<fake::Form>();
        form = made.get();
        window = std::make_unique<Form1>(std::move(made));
    }

    void applyCount(int count) {
        form->type("Text1", std::to_string(count));
        form->click("command1");
    }
    void enterCourses(const Courses& courses) {
        applyCount(static_cast<int>(courses.size()));
        for (std::size_t i = 0; i < courses.size(); ++i) {
            form->type(row("Text2", i), courses[i].first);
            form->type(row("Text3", i), courses[i].second);
        }
        form->click("Command3");
    }
    const std::string& shown(const std::string& name) { return form->find(name).value; }
    const ws::CourseSheet& sheet() const { return window->sheet(); }

    // Every control shows its sheet field, as the binding table has it.
    void expectControlsShowSheet() {
        EXPECT_EQ(shown("Text1"), sheet().countText());
        const auto& rows = sheet().rows();
        EXPECT_FALSE(form->has(row("Text2", rows.size())));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            const ws::CourseRow& r = rows[i];
            const fake::Control& entry = form->find(row("Text2", i));
            const fake::Control& caption = form->find(row("Label2", i));
            const fake::Control& credit = form->find(row("Text3", i));
            const fake::Control& gradePoint = form->find(row("Text4", i));
            EXPECT_EQ(entry.value, r.entryText);
            EXPECT_EQ(caption.value, r.captionText);
            EXPECT_EQ(credit.value, r.creditText);
            EXPECT_EQ(credit.readOnly, r.creditLocked);
            EXPECT_EQ(gradePoint.value, r.gradePointText);
            EXPECT_TRUE(gradePoint.readOnly);
            EXPECT_EQ(gradePoint.visible, r.gradePointVisible);
            EXPECT_EQ(entry.visible, r.rowVisible);
            EXPECT_EQ(caption.visible, r.rowVisible);
            EXPECT_EQ(credit.visible, r.rowVisible);
        }
        EXPECT_EQ(form->find("command1").enabled, sheet().confirmEnabled());
        EXPECT_EQ(form->find("Command3").enabled, sheet().prepareEnabled());
        EXPECT_EQ(form->find("Command2").enabled, sheet().editEnabled());
        EXPECT_EQ(form->find("Command4").enabled, sheet().computeEnabled());
        EXPECT_EQ(form->find("Command5").enabled, sheet().clearEnabled());
        EXPECT_TRUE(form->find("Command6").enabled);
        EXPECT_EQ(form->find("Label5").visible, sheet().scoreHeaderVisible());
        EXPECT_EQ(shown("Label6"), sheet().resultText());
        EXPECT_EQ(form->rowChangesOpen(), 0);
    }

    fake::Form* form = nullptr;
    std::unique_ptr<Form1> window;
};

TEST_F(Form1Test, TypicalRun) {
    ASSERT_NE(form->focused(), nullptr);
    EXPECT_EQ(form->focused()->name, "Text1");
    expectControlsShowSheet();
    applyCount(3);
    EXPECT_EQ(sheet().rows().size(), 3u);
    EXPECT_FALSE(form->find("command1").enabled);
    EXPECT_TRUE(form->find("Command3").enabled);
    EXPECT_EQ(shown("Label2_2"), "课程名：");
    expectControlsShowSheet();

    const Courses courses{{"高数", "2"}, {"英语", "3"}, {"物理", "4"}};
    for (std::size_t i = 0; i < courses.size(); ++i) {
        form->type(row("Text2", i), courses[i].first);
        form->type(row("Text3", i), courses[i].second);
    }
    form->click("Command3");
    expectControlsShowSheet();
    EXPECT_EQ(shown("Label2_1"), "英语");
    EXPECT_TRUE(form->find("Text3_1").readOnly);
    EXPECT_TRUE(form->find("Label5").visible);
    EXPECT_TRUE(form->find("Text4_2").visible);

    const char* const scores[] = {"95", "83", "71"};
    for (std::size_t i = 0; i < 3; ++i) {
        form->type(row("Text2", i), scores[i]);
    }
    form->click("Command4");
    expectControlsShowSheet();
    EXPECT_EQ(shown("Text4_0"), "4");
    EXPECT_EQ(shown("Text4_1"), "3.3");
    EXPECT_EQ(shown("Text4_2"), "2");
    EXPECT_EQ(shown("Label6"), "58.0999995360503");
    form->click("Command4");
    EXPECT_EQ(shown("Label6"), "58.0999995360503");

    form->click("Command5");
    expectControlsShowSheet();
    EXPECT_EQ(shown("Text2_1"), "");
    EXPECT_EQ(shown("Text4_1"), "3.3");
    EXPECT_EQ(shown("Label6"), "58.0999995360503");

    form->click("Command2");
    expectControlsShowSheet();
    EXPECT_EQ(shown("Text2_1"), "英语");
    EXPECT_EQ(shown("Label2_1"), "课程名:");
    EXPECT_FALSE(form->find("Text3_1").readOnly);
    EXPECT_FALSE(form->find("Text4_1").visible);
    EXPECT_EQ(shown("Label6"), "58.0999995360503");
    EXPECT_TRUE(form->messages().empty());
}

TEST_F(Form1Test, AddedRowsCopyRowZeroAndStandBelowEachOther) {
    form->type("Text2_0", "数学");
    form->type("Text3_0", "4");
    applyCount(3);
    const fake::Control& first = form->find("Text2_0");
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const auto pitch = static_cast<float>(430 * i);
        EXPECT_EQ(form->find(row("Text2", i)).rect.top, 1050.0f + pitch);
        EXPECT_EQ(form->find(row("Text3", i)).rect.top, 1050.0f + pitch);
        EXPECT_EQ(form->find(row("Text4", i)).rect.top, 1050.0f + pitch);
        EXPECT_EQ(form->find(row("Label2", i)).rect.top, 1110.0f + pitch);
        const fake::Control& entry = form->find(row("Text2", i));
        EXPECT_EQ(entry.rect.left, first.rect.left);
        EXPECT_EQ(entry.rect.width, first.rect.width);
        EXPECT_EQ(entry.rect.height, first.rect.height);
        EXPECT_EQ(entry.value, "数学");
        EXPECT_EQ(shown(row("Text3", i)), "4");
        EXPECT_FALSE(form->find(row("Text4", i)).visible);
        EXPECT_EQ(form->find(row("Text2", i)).accessibleName,
                  "第" + std::to_string(i + 1) + "门课程");
        EXPECT_EQ(form->find(row("Text3", i)).accessibleName,
                  "第" + std::to_string(i + 1) + "门学分");
        EXPECT_EQ(form->find(row("Text4", i)).accessibleName,
                  "第" + std::to_string(i + 1) + "门绩点");
    }
    expectControlsShowSheet();
}

TEST_F(Form1Test, RowsInFocusOrderBetweenTheCommands) {
    EXPECT_EQ(form->focusOrder(),
              (std::vector<std::string>{"Text1", "command1", "Command6", "Text2_0", "Text3_0"}));
    applyCount(3);
    form->click("Command3");
    EXPECT_EQ(form->focusOrder(),
              (std::vector<std::string>{"Text1", "Command6", "Text2_0", "Text3_0", "Text4_0",
                                        "Text2_1", "Text3_1", "Text4_1", "Text2_2", "Text3_2",
                                        "Text4_2", "Command2", "Command4", "Command5"}));
}

TEST_F(Form1Test, ScoreTypedLastIsGradedBeforeCompute) {
    enterCourses({{"高数", "4"}, {"物理", "3"}});
    form->type("Text2_0", "90");
    form->type("Text2_1", "80");
    EXPECT_EQ(shown("Text4_1"), "");  // still has the focus: not graded yet
    form->log().clear();
    form->click("Command4");
    EXPECT_EQ(form->log(), (std::vector<std::string>{"LostFocus Text2_1", "Click Command4"}));
    EXPECT_EQ(shown("Text4_1"), "3");
    EXPECT_EQ(shown("Label6"), "60.48");
    // A later score in no band empties the grade point instead of keeping the old one.
    form->type("Text2_1", "89.5");
    form->type("Text2_0", "90");
    EXPECT_EQ(shown("Text4_1"), "");
    expectControlsShowSheet();
}

TEST_F(Form1Test, NegativeCountIsToldOnceAndChangesNothing) {
    form->type("Text1", "-2");
    form->click("command1");
    ASSERT_EQ(form->messages().size(), 1u);
    EXPECT_EQ(form->messages()[0].text, "课程数不能小于0");
    EXPECT_EQ(form->messages()[0].title, "错误");
    EXPECT_EQ(form->messages()[0].style, forms::kCritical);
    EXPECT_EQ(sheet().rows().size(), 1u);
    EXPECT_TRUE(form->find("command1").enabled);
    EXPECT_EQ(form->focused()->name, "command1");
    expectControlsShowSheet();
    applyCount(2);
    EXPECT_EQ(form->messages().size(), 1u);
    EXPECT_EQ(sheet().rows().size(), 2u);
}

TEST_F(Form1Test, CountOutOfRangeIsToldAndTheCountFieldTakesTheFocus) {
    form->type("Text1", "40000");
    form->click("command1");
    ASSERT_EQ(form->messages().size(), 1u);
    EXPECT_EQ(form->messages()[0].text, "课程数超出范围");
    EXPECT_EQ(form->messages()[0].title, "错误");
    EXPECT_EQ(form->focused()->name, "Text1");
    EXPECT_TRUE(form->find("command1").enabled);
    EXPECT_EQ(sheet().rows().size(), 1u);
}

TEST_F(Form1Test, TypingIntoTheCountAfterApplyingChangesNothing) {
    applyCount(2);
    form->type("Text1", "5");
    EXPECT_EQ(sheet().rows().size(), 2u);
    EXPECT_FALSE(form->find("command1").enabled);
    expectControlsShowSheet();
}

TEST_F(Form1Test, ExitClosesInEveryMode) {
    form->click("Command6");
    EXPECT_TRUE(form->closed());
    for (int mode = 1; mode <= 2; ++mode) {
        auto made = std::make_unique<fake::Form>();
        form = made.get();
        window = std::make_unique<Form1>(std::move(made));
        enterCourses({{"甲", "3"}});
        if (mode == 1) {
            form->click("Command2");
        }
        form->type("Text2_0", mode == 1 ? "乙" : "85");
        form->click("Command6");
        EXPECT_TRUE(form->closed());
        EXPECT_TRUE(form->messages().empty());
    }
}

struct FailedComputation : ws::NamedCase {
    std::vector<std::string> credits;
    std::vector<std::string> scores;
    const char* message;
    const char* focus;  // where the focus goes: the field at fault, or the button
};

class Form1FailedComputation : public Form1Test,
                               public ::testing::WithParamInterface<FailedComputation> {};

TEST_P(Form1FailedComputation, IsToldAndKeepsTheEarlierResult) {
    const FailedComputation& c = GetParam();
    enterCourses({{"甲", "1"}, {"乙", "1"}});
    form->type("Text2_0", "90");
    form->type("Text2_1", "80");
    form->click("Command4");
    const std::string earlier = shown("Label6");
    ASSERT_FALSE(earlier.empty());

    form->click("Command2");
    for (std::size_t i = 0; i < 2; ++i) {
        form->type(row("Text3", i), c.credits[i]);
    }
    form->click("Command3");
    for (std::size_t i = 0; i < 2; ++i) {
        form->type(row("Text2", i), c.scores[i]);
    }
    form->click("Command4");
    ASSERT_EQ(form->messages().size(), 1u);
    EXPECT_EQ(form->messages()[0].text, c.message);
    EXPECT_EQ(form->messages()[0].title, "错误");
    EXPECT_EQ(form->messages()[0].style, forms::kCritical);
    EXPECT_EQ(shown("Label6"), earlier);
    EXPECT_EQ(form->focused()->name, c.focus);
    expectControlsShowSheet();
}

INSTANTIATE_TEST_SUITE_P(
    Form1, Form1FailedComputation,
    ::testing::Values(
        FailedComputation{
            {"CreditNotANumber"}, {"4", "x"}, {"90", "80"}, "第2门课程的学分不是数字", "Text3_1"},
        FailedComputation{
            {"EmptyScore"}, {"4", "3"}, {"90", ""}, "第2门课程的成绩不是数字", "Text2_1"},
        FailedComputation{{"ScoreInNoBand"},
                          {"4", "3"},
                          {"101", "80"},
                          "第1门课程的成绩不在绩点范围内",
                          "Text2_0"},
        FailedComputation{
            {"ZeroWeight"}, {"0", "0"}, {"90", "80"}, "学分×绩点之和为0，无法计算", "Command4"},
        FailedComputation{
            {"Overflow"}, {"1e30", "1"}, {"-1e30", "80"}, "计算结果超出范围", "Command4"}),
    ws::RowName());

// What the window must say for each outcome of the sheet, in its own words.
std::vector<std::string> expectedMessages(ws::ApplyOutcome outcome) {
    switch (outcome) {
        case ws::ApplyOutcome::NegativeCount:
            return {"课程数不能小于0"};
        case ws::ApplyOutcome::CountOutOfRange:
            return {"课程数超出范围"};
        case ws::ApplyOutcome::Applied:
        case ws::ApplyOutcome::Unchanged:
            break;
    }
    return {};
}

std::vector<std::string> expectedMessages(const ws::ComputeOutcome& outcome) {
    const std::string course = "第" + std::to_string(outcome.row + 1) + "门课程";
    switch (outcome.failure) {
        case ws::ComputeFailure::None:
            return {};
        case ws::ComputeFailure::CreditNotNumber:
            return {course + "的学分不是数字"};
        case ws::ComputeFailure::ScoreNotNumber:
            return {course + "的成绩不是数字"};
        case ws::ComputeFailure::GradePointNotNumber:
            return {course + "的成绩不在绩点范围内"};
        case ws::ComputeFailure::ZeroWeight:
            return {"学分×绩点之和为0，无法计算"};
        case ws::ComputeFailure::Overflow:
            return {"计算结果超出范围"};
    }
    return {};
}

// Seeded random sessions: clicks on enabled buttons, typing, Tab and clicks into fields. After
// every step each control equals the window's sheet, and the window's sheet and messages equal
// those of a second sheet fed the same edits and the events in the order they were delivered.
TEST_F(Form1Test, RandomSessionsKeepControlsSheetAndMessagesInStep) {
    const std::vector<std::string> commands{"command1", "Command3", "Command2", "Command4",
                                            "Command5"};
    const std::vector<std::string> texts{"",     "3",     "2.5",    "-2",   "40000", "abc",
                                         "优秀", "95",    "89.5",   "101",  "63",    "0",
                                         "1e30", "-1e30", "３．７", "85分", " 72 ",  "1.5"};
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("session seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto pick = [&random](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        auto made = std::make_unique<fake::Form>();
        form = made.get();
        window = std::make_unique<Form1>(std::move(made));
        ws::CourseSheet mirror;
        for (int step = 0; step < 40; ++step) {
            form->log().clear();
            form->messages().clear();
            std::vector<std::string> said;
            switch (pick(4)) {
                case 0: {
                    std::vector<std::string> enabled;
                    for (const std::string& name : commands) {
                        if (form->find(name).enabled) {
                            enabled.push_back(name);
                        }
                    }
                    form->click(enabled[pick(enabled.size())]);
                    break;
                }
                case 1:
                    form->tab();
                    break;
                default: {
                    std::vector<std::string> fields;
                    for (const std::string& name : form->focusOrder()) {
                        const fake::Control& c = form->find(name);
                        if (c.kind == forms::Kind::TextBox && !c.readOnly) {
                            fields.push_back(name);
                        }
                    }
                    const std::string& name = fields[pick(fields.size())];
                    const std::string& text = texts[pick(texts.size())];
                    form->focus(name);
                    form->type(name, text);
                    const fake::Control& field = form->find(name);
                    if (name == "Text1") {
                        mirror.setCountText(text);
                    } else if (name.starts_with("Text2_")) {
                        mirror.setEntryText(field.index, text);
                    } else {
                        mirror.setCreditText(field.index, text);
                    }
                }
            }
            // The focus-outs and the click, replayed on the second sheet in their order. The
            // typing above happened after any focus-out it caused, which only grades.
            for (const std::string& event : form->log()) {
                if (event.starts_with("LostFocus Text2_")) {
                    mirror.CommitScore(std::stoul(event.substr(16)));
                } else if (event == "Click command1") {
                    said = expectedMessages(mirror.ApplyCourseCount());
                } else if (event == "Click Command3") {
                    mirror.PrepareCalculation();
                } else if (event == "Click Command2") {
                    mirror.EditCourses();
                } else if (event == "Click Command4") {
                    said = expectedMessages(mirror.ComputeResult());
                } else if (event == "Click Command5") {
                    mirror.ClearScores();
                }
            }
            std::vector<std::string> shownMessages;
            for (const fake::Message& m : form->messages()) {
                shownMessages.push_back(m.text);
                EXPECT_EQ(m.title, "错误");
                EXPECT_EQ(m.style, forms::kCritical);
            }
            EXPECT_EQ(shownMessages, said);
            EXPECT_EQ(sheet().rows(), mirror.rows());
            EXPECT_EQ(sheet().resultText(), mirror.resultText());
            EXPECT_EQ(sheet().mode(), mirror.mode());
            expectControlsShowSheet();
            if (HasFailure()) {
                return;
            }
        }
    }
}

}  // namespace
