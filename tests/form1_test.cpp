// SPDX-License-Identifier: MIT
// The window's behaviour, whatever toolkit stands behind it: Form1 on the test backend,
// driven as a user would drive it, with every control checked against the sheet it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main_window.h"
#include "named_case.h"
#include "test_backend.h"

namespace {

using Courses = std::vector<std::pair<std::string, std::string>>;  // name, credit

std::string row(const char* array, std::size_t index) {
    return forms::elementName(array, index);
}

class Form1Test : public ::testing::Test {
  protected:
    Form1Test() { window = std::make_unique<Form1>(test_backend::makeForm(Form1::form(), form)); }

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
    std::string focusedName() const {
        return form->focused() == nullptr ? "" : form->focused()->name;
    }
    void expectWhollyInView(const std::string& name) {
        const test_backend::Control& control = form->find(name);
        const float top = 1050 + form->scrollTop();
        EXPECT_GE(control.rect.top, top) << name;
        EXPECT_LE(control.rect.top + control.rect.height, top + form->viewHeight()) << name;
    }
    const ws::CourseSheet& sheet() const { return window->sheet(); }

    // Every control shows its sheet field, as the binding table has it. The rows are read
    // from the table's records, and each native control shows the element it is bound to.
    void expectControlsShowSheet() {
        EXPECT_EQ(shown("Text1"), sheet().countText());
        const auto& rows = sheet().rows();
        const forms::RowTable& table = form->table();
        ASSERT_EQ(table.rows(), rows.size());
        EXPECT_EQ(form->rowCount(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const ws::CourseRow& r = rows[i];
            const auto& entry = table.element(kText2, i);
            const auto& caption = table.element(kLabel2, i);
            const auto& credit = table.element(kText3, i);
            const auto& gradePoint = table.element(kText4, i);
            if (entry.text != r.entryText || caption.text != r.captionText ||
                credit.text != r.creditText || credit.readOnly != r.creditLocked ||
                gradePoint.text != r.gradePointText || !gradePoint.readOnly ||
                gradePoint.shown != r.gradePointVisible || entry.shown != r.rowVisible ||
                caption.shown != r.rowVisible || credit.shown != r.rowVisible) {
                ADD_FAILURE() << "row " << i << " differs from its records";
                break;
            }
        }
        expectNativeControlsShowTheirRows();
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

    // Each native control shows the element it is bound to, under that element's names; the
    // rows in view all have theirs; a spare one is hidden and nameless.
    void expectNativeControlsShowTheirRows() {
        const forms::RowTable& table = form->table();
        const std::vector<const test_backend::Control*> cells = form->cells();
        EXPECT_LE(cells.size(), 200u);
        std::vector<bool> bound(table.rows(), false);
        for (const test_backend::Control* cell : cells) {
            const auto binding = table.bindingOf(*cell->cell);
            if (!binding) {
                EXPECT_FALSE(cell->visible);
                EXPECT_EQ(cell->name, "");
                continue;
            }
            const char* const column = Form1::layout()[kColumns[binding->column]].name;
            const auto& element = table.element(binding->column, binding->row);
            SCOPED_TRACE(cell->name);
            EXPECT_EQ(cell->name, row(column, binding->row));
            EXPECT_EQ(cell->value, element.text);
            EXPECT_EQ(cell->visible, element.shown);
            EXPECT_EQ(cell->readOnly, element.readOnly);
            EXPECT_EQ(cell->rect.top, element.rect.top);
            // Heard as the mode has it, described by the text of its row's control that does.
            const form1::RowSpeech& speech = form1::rowSpeech(sheet().mode());
            const form1::FieldSpeech* heard = binding->column == kText2   ? &speech.entry
                                              : binding->column == kText3 ? &speech.credit
                                              : binding->column == kText4 ? &speech.gradePoint
                                                                          : nullptr;
            if (heard != nullptr) {
                EXPECT_EQ(cell->accessibleName,
                          forms::elementAccessibleName(heard->name, binding->row));
                const auto by = heard->describedBy != nullptr
                                    ? table.columnNamed(heard->describedBy)
                                    : std::nullopt;
                EXPECT_EQ(cell->description,
                          by ? table.element(*by, binding->row).text : std::string());
            } else {
                EXPECT_EQ(cell->accessibleName, "");
            }
            if (binding->column == kText2) {
                bound[binding->row] = true;
            }
        }
        // The rows in view (more or less a pixel) all have their native controls.
        const float top = 1050 + form->scrollTop();
        for (std::size_t i = 0; i < table.rows(); ++i) {
            const forms::TwipsRect& place = table.element(kText2, i).rect;
            if (place.top >= top + form->viewHeight()) {
                break;
            }
            if (place.top + place.height > top) {
                EXPECT_TRUE(bound[i]) << "row " << i << " is in view without native controls";
            }
        }
    }

    // The table's columns, in the order Form1 adds them, as indexes into its layout.
    static constexpr std::size_t kText2 = 0;
    static constexpr std::size_t kLabel2 = 1;
    static constexpr std::size_t kText3 = 2;
    static constexpr std::size_t kText4 = 3;
    static constexpr std::size_t kColumns[] = {5, 6, 7, 9};

    test_backend::NativeForm* form = nullptr;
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
    const test_backend::Control& first = form->find("Text2_0");
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const auto pitch = static_cast<float>(430 * i);
        EXPECT_EQ(form->find(row("Text2", i)).rect.top, 1050.0f + pitch);
        EXPECT_EQ(form->find(row("Text3", i)).rect.top, 1050.0f + pitch);
        EXPECT_EQ(form->find(row("Text4", i)).rect.top, 1050.0f + pitch);
        EXPECT_EQ(form->find(row("Label2", i)).rect.top, 1110.0f + pitch);
        const test_backend::Control& entry = form->find(row("Text2", i));
        EXPECT_EQ(entry.rect.left, first.rect.left);
        EXPECT_EQ(entry.rect.width, first.rect.width);
        EXPECT_EQ(entry.rect.height, first.rect.height);
        EXPECT_EQ(entry.value, "数学");
        EXPECT_EQ(shown(row("Text3", i)), "4");
        EXPECT_FALSE(form->find(row("Text4", i)).visible);
        EXPECT_EQ(form->find(row("Text2", i)).accessibleName,
                  "第" + std::to_string(i + 1) + "门课程名");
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

// What a screen reader hears for a course's fields in each mode, and what it reads after the
// name: the course's name, typed beside the field or shown in its caption.
struct SpeechCase : ws::NamedCase {
    const char* steps;  // after the names and credits are typed: "" or commands clicked
    std::size_t row;
    std::pair<const char*, const char*> entry, credit, gradePoint;  // name, description
};

class Form1Speech : public Form1Test, public ::testing::WithParamInterface<SpeechCase> {};

TEST_P(Form1Speech, NamesTheCourseOfEveryField) {
    const SpeechCase& c = GetParam();
    if (c.row > 0) {
        applyCount(2);
        form->type("Text2_0", "高等数学");
        form->type("Text3_0", "4");
        form->type("Text2_1", "大学英语");
        form->type("Text3_1", "3");
        for (const char* command : {"Command3", "Command2"}) {
            if (std::string_view(c.steps).find(command) != std::string_view::npos) {
                form->click(command);
            }
        }
    }
    for (const auto& [column, heard] : {std::pair{"Text2", c.entry}, std::pair{"Text3", c.credit},
                                        std::pair{"Text4", c.gradePoint}}) {
        const test_backend::Control& field = form->find(row(column, c.row));
        EXPECT_EQ(field.accessibleName, heard.first) << field.name;
        EXPECT_EQ(field.description, heard.second) << field.name;
    }
    expectControlsShowSheet();
}

INSTANTIATE_TEST_SUITE_P(Form1, Form1Speech,
                         ::testing::Values(SpeechCase{{"CountEntry"},
                                                      "",
                                                      0,
                                                      {"第1门课程名", ""},
                                                      {"第1门学分", ""},
                                                      {"第1门绩点", ""}},
                                           SpeechCase{{"CourseEntry"},
                                                      "",
                                                      1,
                                                      {"第2门课程名", ""},
                                                      {"第2门学分", "大学英语"},
                                                      {"第2门绩点", "大学英语"}},
                                           SpeechCase{{"ScoreEntry"},
                                                      "Command3",
                                                      1,
                                                      {"第2门成绩", "大学英语"},
                                                      {"第2门学分", "大学英语"},
                                                      {"第2门绩点", "大学英语"}},
                                           SpeechCase{{"BackToTheCourses"},
                                                      "Command3 Command2",
                                                      1,
                                                      {"第2门课程名", ""},
                                                      {"第2门学分", "大学英语"},
                                                      {"第2门绩点", "大学英语"}}),
                         ws::RowName());

// Each column of fields is headed by the label above it, which a screen reader relates them to.
TEST_F(Form1Test, EachColumnIsHeadedByTheLabelAboveIt) {
    applyCount(2);
    form->click("Command3");
    for (const auto& [column, header] :
         {std::pair{"Text2", "输入成绩"}, std::pair{"Text3", "学分"}, std::pair{"Text4", "绩点"}}) {
        const test_backend::Control& field = form->find(row(column, 1));
        const test_backend::Control& label = form->find(field.header);
        EXPECT_EQ(label.value, header) << column;
        EXPECT_LT(label.rect.left, field.rect.left + field.rect.width) << column;
        EXPECT_GT(label.rect.left + label.rect.width, field.rect.left) << column;
        EXPECT_LE(label.rect.top + label.rect.height, Form1::form().table.top) << column;
    }
}

// A screen's own keyboard offers digits for the count and the credits always, and for the
// entry fields while they take scores, also in rows scrolled into view meanwhile.
TEST_F(Form1Test, NumbersAreTypedIntoTheCountTheCreditsAndTheScoresOnly) {
    const auto expectNumeric = [this](bool entries) {
        EXPECT_TRUE(form->find("Text1").numeric);
        const forms::RowTable& table = form->table();
        for (std::size_t i = 0; i < table.rows(); ++i) {
            ASSERT_EQ(table.element(kText2, i).numeric, entries) << "row " << i;
            ASSERT_TRUE(table.element(kText3, i).numeric) << "row " << i;
        }
        for (const test_backend::Control* cell : form->cells()) {
            if (const auto binding = table.bindingOf(*cell->cell)) {
                EXPECT_EQ(cell->numeric,
                          binding->column == kText2 ? entries : binding->column == kText3)
                    << cell->name;
            }
        }
    };
    expectNumeric(false);
    applyCount(40);
    expectNumeric(false);
    form->click("Command3");
    expectNumeric(true);
    form->focus("Text1");
    form->dragScrollBar(form->contentHeight());
    expectNumeric(true);
    form->click("Command2");
    expectNumeric(false);
    form->click("Command3");
    form->click("Command5");
    expectNumeric(true);
}

// The arrangement for narrow screens places every control outside the course table once, at
// its own size, inside the narrow client area and clear of the table and of each other; the
// table's columns fit across its narrow area.
TEST(Form1Narrow, PlacesEveryControlOnceClearOfTheOthers) {
    const forms::NarrowArrangement* narrow = Form1::form().narrow;
    ASSERT_NE(narrow, nullptr);
    const auto inside = [](const forms::TwipsRect& r, const forms::TwipsRect& area) {
        return r.left >= area.left && r.top >= area.top &&
               r.left + r.width <= area.left + area.width &&
               r.top + r.height <= area.top + area.height;
    };
    const auto overlap = [](const forms::TwipsRect& a, const forms::TwipsRect& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
               b.top < a.top + a.height;
    };
    EXPECT_TRUE(inside(narrow->table, narrow->client));
    std::vector<std::pair<std::string, forms::TwipsRect>> placed{{"the table", narrow->table}};
    for (const forms::ControlSpec& control : Form1::layout()) {
        SCOPED_TRACE(control.name);
        const auto named = [&](const forms::Place& p) {
            return p.name == std::string(control.name);
        };
        const auto places = std::count_if(narrow->places.begin(), narrow->places.end(), named);
        if (control.inTable) {
            EXPECT_EQ(places, 0);
            const forms::TwipsRect& table = Form1::form().table;
            EXPECT_LE(control.rect.left + control.rect.width - table.left, narrow->table.width);
            continue;
        }
        ASSERT_EQ(places, 1);
        const forms::Place& place =
            *std::find_if(narrow->places.begin(), narrow->places.end(), named);
        const forms::TwipsRect rect{place.left, place.top, control.rect.width, control.rect.height};
        EXPECT_TRUE(inside(rect, narrow->client));
        for (const auto& [other, at] : placed) {
            EXPECT_FALSE(overlap(rect, at)) << "overlaps " << other;
        }
        placed.emplace_back(control.name, rect);
    }
    EXPECT_EQ(placed.size(), narrow->places.size() + 1);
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

// After each step the focus is where the student types next, the first course name or score,
// scrolled into view; not where the clicked button, disabled by its own step, would pass it on
// to (after 准备计算 that is 退出, which a second Enter would press).
struct StepCase : ws::NamedCase {
    std::vector<std::string> before;  // the buttons clicked first, with forty rows
    const char* button;
};

class Form1Step : public Form1Test, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Form1Step, LeavesTheFocusInTheFirstRow) {
    const StepCase& c = GetParam();
    form->type("Text1", "40");
    for (const std::string& name : c.before) {
        form->click(name);
    }
    if (!c.before.empty()) {  // from a field of the last row, scrolled to
        form->dragScrollBar(form->contentHeight());
        form->type("Text2_39", "95");
    }
    form->click(c.button);
    EXPECT_EQ(focusedName(), "Text2_0");
    expectWhollyInView("Text2_0");
    EXPECT_EQ(form->scrollTop(), 0);
    expectControlsShowSheet();
}

INSTANTIATE_TEST_SUITE_P(Form1, Form1Step,
                         ::testing::Values(StepCase{{"Confirm"}, {}, "command1"},
                                           StepCase{{"Prepare"}, {"command1"}, "Command3"},
                                           StepCase{{"Edit"}, {"command1", "Command3"}, "Command2"},
                                           StepCase{
                                               {"Clear"}, {"command1", "Command3"}, "Command5"}),
                         ws::RowName());

TEST_F(Form1Test, NegativeCountIsToldOnceAndChangesNothing) {
    form->type("Text1", "-2");
    form->click("command1");
    ASSERT_EQ(form->messages().size(), 1u);
    EXPECT_EQ(form->messages()[0].text, "课程数不能小于0");
    EXPECT_EQ(form->messages()[0].title, "错误");
    EXPECT_EQ(form->messages()[0].style, forms::MessageBoxStyle::Critical);
    form->closeMessage();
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
    // The field at fault takes the focus once the box has given it back, not before.
    EXPECT_EQ(form->focused()->name, "command1");
    form->closeMessage();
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
        window = std::make_unique<Form1>(test_backend::makeForm(Form1::form(), form));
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

// The course table at a small and at the largest count: rows reached by Tab and by
// scrolling, with their texts, places and names, and the focus kept by a field scrolled away.
struct TableCase : ws::NamedCase {
    std::size_t rows;
};

class Form1Table : public Form1Test, public ::testing::WithParamInterface<TableCase> {
  protected:
    std::size_t rows() const { return GetParam().rows; }
    void applyRows() { applyCount(static_cast<int>(rows())); }
    // Row i's native controls: in view, at their places, with their texts and names.
    void expectRowShown(std::size_t i, const std::string& entry) {
        SCOPED_TRACE("row " + std::to_string(i));
        const float pitch = 430.0f * static_cast<float>(i);
        const std::string number = std::to_string(i + 1);
        ASSERT_TRUE(form->has(row("Text2", i)));
        const test_backend::Control& field = form->find(row("Text2", i));
        EXPECT_TRUE(form->inView(field));
        EXPECT_EQ(field.value, entry);
        EXPECT_EQ(field.rect.top, 1050 + pitch);
        const bool scores = sheet().mode() == ws::SheetMode::ScoreEntry;
        EXPECT_EQ(field.accessibleName, "第" + number + (scores ? "门成绩" : "门课程名"));
        EXPECT_EQ(form->find(row("Label2", i)).rect.top, 1110 + pitch);
        EXPECT_EQ(form->find(row("Label2", i)).value, sheet().rows()[i].captionText);
        EXPECT_EQ(form->find(row("Text3", i)).rect.top, 1050 + pitch);
        EXPECT_EQ(form->find(row("Text3", i)).accessibleName, "第" + number + "门学分");
        EXPECT_EQ(form->find(row("Text4", i)).rect.top, 1050 + pitch);
        EXPECT_EQ(form->find(row("Text4", i)).accessibleName, "第" + number + "门绩点");
    }
};

TEST_P(Form1Table, FirstAndLastRowsByScrolling) {
    form->type("Text2_0", "首");
    applyRows();
    const std::size_t last = rows() - 1;
    EXPECT_EQ(form->rowCount(), rows());
    EXPECT_EQ(form->contentHeight(), 430.0f * static_cast<float>(last) + 330);
    expectRowShown(0, "首");
    EXPECT_FALSE(form->has(row("Text2", last)));
    form->focus("Text1");  // out of the first row, which would keep its controls in focus
    form->dragScrollBar(form->contentHeight());
    expectRowShown(last, "首");
    EXPECT_FALSE(form->has("Text2_0"));
    expectControlsShowSheet();

    form->type(row("Text2", last), "末");
    form->type(row("Text3", last), "2");
    form->wheel(-static_cast<int>(rows()));  // all the way up
    EXPECT_EQ(form->scrollTop(), 0);
    expectRowShown(0, "首");
    form->wheel(static_cast<int>(rows()));
    expectRowShown(last, "末");
    EXPECT_EQ(form->find(row("Text3", last)).value, "2");
    expectControlsShowSheet();
}

TEST_P(Form1Table, FirstAndLastRowsByTab) {
    applyRows();
    form->click("Command3");  // every row has three fields now
    const std::size_t last = rows() - 1;
    form->focus("Text1");
    form->tab();
    EXPECT_EQ(focusedName(), "Command6");
    form->tab();
    EXPECT_EQ(focusedName(), "Text2_0");
    expectRowShown(0, "");
    if (rows() <= 40) {  // row by row to the end
        for (std::size_t i = 0; i < rows(); ++i) {
            for (const char* column : {"Text2", "Text3", "Text4"}) {
                if (i > 0 || std::string(column) != "Text2") {  // Text2_0 is where it starts
                    form->tab();
                }
                ASSERT_EQ(focusedName(), row(column, i));
                expectWhollyInView(row(column, i));
            }
        }
    }
    // Into the last row from the control after the table, and out again.
    form->focus("Command2");
    form->backTab();
    EXPECT_EQ(focusedName(), row("Text4", last));
    expectWhollyInView(row("Text4", last));
    expectRowShown(last, "");
    form->backTab();
    EXPECT_EQ(focusedName(), row("Text3", last));
    form->tab();
    form->tab();
    EXPECT_EQ(focusedName(), "Command2");
    expectControlsShowSheet();
}

TEST_P(Form1Table, TabFromTheLastFieldInViewScrollsTheNextRowIn) {
    applyRows();
    // Row 15 is cut by the lower edge: row 14 is the last wholly in view.
    form->focus("Text3_14");
    form->tab();
    EXPECT_EQ(focusedName(), "Text2_15");
    expectWhollyInView("Text2_15");
    EXPECT_GT(form->scrollTop(), 0);
    expectRowShown(15, "");
    // Likewise upwards, from the first row in view.
    form->dragScrollBar(430 * 20);
    form->focus("Text2_20");
    form->backTab();
    EXPECT_EQ(focusedName(), "Text3_19");
    expectWhollyInView("Text3_19");
    EXPECT_EQ(form->scrollTop(), 430 * 19);
    expectControlsShowSheet();
}

TEST_P(Form1Table, TypingIntoARowScrolledOutAndInAgainKeepsItsText) {
    applyRows();
    form->type("Text2_1", "线代");
    for (int i = 0; i < 3; ++i) {
        form->scrollBarPage(true);
    }
    // Out of view, the field keeps the focus and its native control.
    EXPECT_EQ(focusedName(), "Text2_1");
    EXPECT_FALSE(form->inView(form->find("Text2_1")));
    expectControlsShowSheet();
    form->keys("二");  // typing brings it back
    expectWhollyInView("Text2_1");
    EXPECT_EQ(sheet().rows()[1].entryText, "线代二");

    form->type("Text3_1", "3");
    form->focus("Text1");
    form->dragScrollBar(form->contentHeight());
    EXPECT_FALSE(form->has("Text2_1"));
    form->dragScrollBar(0);
    EXPECT_EQ(form->find("Text2_1").value, "线代二");
    EXPECT_EQ(form->find("Text3_1").value, "3");
    expectControlsShowSheet();
}

TEST_P(Form1Table, FocusOutOfAScrolledAwayFieldCommitsItsOwnRow) {
    applyRows();
    form->click("Command3");
    form->type("Text2_1", "95");
    form->wheel(100);  // the native rows around it now show other rows
    EXPECT_EQ(focusedName(), "Text2_1");
    form->log().clear();
    form->click("Command5");
    EXPECT_EQ(form->log(), (std::vector<std::string>{"LostFocus Text2_1", "Click Command5"}));
    const auto& sheetRows = sheet().rows();
    EXPECT_EQ(sheetRows[1].gradePointText, "4");
    EXPECT_EQ(std::count_if(sheetRows.begin(), sheetRows.end(),
                            [](const ws::CourseRow& r) { return !r.gradePointText.empty(); }),
              1);
    // Its native controls went with the focus, which CE gave to the first row.
    EXPECT_EQ(focusedName(), "Text2_0");
    form->wheel(100);
    EXPECT_FALSE(form->has("Text2_1"));
    expectControlsShowSheet();
}

TEST_P(Form1Table, AfterAnErrorTheFieldAtFaultIsScrolledIntoView) {
    applyRows();
    form->click("Command3");
    form->dragScrollBar(form->contentHeight());
    form->click("Command4");  // row 0 has no credit
    ASSERT_EQ(form->messages().size(), 1u);
    EXPECT_EQ(form->messages()[0].text, "第1门课程的学分不是数字");
    form->closeMessage();
    EXPECT_EQ(focusedName(), "Text3_0");
    expectWhollyInView("Text3_0");
    expectControlsShowSheet();
}

// Assistive technology lists the table's native controls in their native order: row by row
// and within a row column by column, however the table was scrolled.
TEST_P(Form1Table, NativeControlsStandInRowOrderAfterScrolling) {
    applyRows();
    auto expectRowOrder = [this] {
        std::vector<std::pair<std::size_t, std::size_t>> order;  // row, column
        for (const test_backend::Control* cell : form->cells()) {
            if (const auto binding = form->table().bindingOf(*cell->cell)) {
                order.emplace_back(binding->row, binding->column);
            }
        }
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()))
            << "the first bound control shows row " << order.front().first;
    };
    for (const int notches : {5, 1, -3, 9}) {
        SCOPED_TRACE("after " + std::to_string(notches) + " notches");
        form->wheel(notches);
        expectRowOrder();
    }
    form->dragScrollBar(form->contentHeight() / 2);
    expectRowOrder();
    form->dragScrollBar(0);
    expectRowOrder();
}

// Page Down and Page Up move the focus down and up its column by the fifteen rows a view holds,
// clamped to the first and last rows, each scrolled into view; the score field left is graded.
TEST_P(Form1Table, PageKeysMoveTheFocusAViewOfRows) {
    applyRows();
    form->click("Command3");
    const std::size_t last = rows() - 1;
    form->type("Text2_1", "95");
    form->log().clear();
    form->pageKey(true);
    EXPECT_EQ(focusedName(), "Text2_16");
    expectWhollyInView("Text2_16");
    EXPECT_EQ(form->log(), std::vector<std::string>{"LostFocus Text2_1"});
    EXPECT_EQ(sheet().rows()[1].gradePointText, "4");
    form->pageKey(false);
    EXPECT_EQ(focusedName(), "Text2_1");
    expectWhollyInView("Text2_1");
    form->pageKey(false);
    EXPECT_EQ(focusedName(), "Text2_0");
    form->pageKey(false);
    EXPECT_EQ(focusedName(), "Text2_0");

    // In another column, from a field scrolled away, to the last row and no further.
    form->focus("Text3_3");
    form->dragScrollBar(form->contentHeight() / 2);
    form->pageKey(true);
    EXPECT_EQ(focusedName(), "Text3_18");
    expectWhollyInView(focusedName());
    form->dragScrollBar(form->contentHeight());
    form->focus(row("Text4", last - 2));
    form->pageKey(true);
    EXPECT_EQ(focusedName(), row("Text4", last));
    form->pageKey(true);
    EXPECT_EQ(focusedName(), row("Text4", last));
    form->pageKey(false);
    EXPECT_EQ(focusedName(), row("Text4", last - 15));
    expectWhollyInView(focusedName());

    // Outside the table they do nothing; the wheel and the scroll bar move no focus.
    form->focus("Text1");
    form->pageKey(true);
    EXPECT_EQ(focusedName(), "Text1");
    form->dragScrollBar(0);
    form->focus("Text2_0");
    form->wheel(3);
    form->scrollBarPage(true);
    EXPECT_EQ(focusedName(), "Text2_0");
    expectControlsShowSheet();
}

INSTANTIATE_TEST_SUITE_P(Form1, Form1Table,
                         ::testing::Values(TableCase{{"FortyRows"}, 40},
                                           TableCase{{"MostRows"}, 32767}),
                         ws::RowName());

// The result never takes the focus: the copy keys, pressed in the focused control, copy its
// selection made with the mouse while that control has none of its own. A click elsewhere in
// the form, or a selection in a field, drops it.
struct CopyCase : ws::NamedCase {
    void (*before)(test_backend::NativeForm& form);   // before the result is selected, or nothing
    void (*between)(test_backend::NativeForm& form);  // after it was selected, or nothing
    const char* copied;  // "result", or the text expected on the clipboard
    bool resultStaysSelected;
};

class Form1Copy : public Form1Test, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(Form1Copy, CopyKeysCopyTheSelectedResultWhileTheFocusedControlHasNoSelection) {
    const CopyCase& c = GetParam();
    enterCourses({{"甲", "3"}, {"乙", "2"}});
    form->type("Text2_0", "85");
    form->type("Text2_1", "70");
    form->click("Command4");
    const std::string result = shown("Label6");
    ASSERT_FALSE(result.empty());
    form->focus("Text2_1");
    if (c.before != nullptr) {
        c.before(*form);
    }
    const std::string focus = focusedName();
    form->log().clear();
    form->select("Label6");
    EXPECT_EQ(focusedName(), focus);  // selecting takes no focus
    EXPECT_TRUE(form->log().empty());
    if (c.between != nullptr) {
        c.between(*form);
    }
    form->copyKey();
    EXPECT_EQ(form->clipboard(), std::string(c.copied) == "result" ? result : c.copied);
    EXPECT_EQ(form->find("Label6").selection.empty(), !c.resultStaysSelected);
}

INSTANTIATE_TEST_SUITE_P(
    Form1, Form1Copy,
    ::testing::Values(CopyCase{{"InAFieldWithoutSelection"}, nullptr, nullptr, "result", true},
                      CopyCase{{"OnAButton"},
                               [](test_backend::NativeForm& form) { form.click("Command4"); },
                               nullptr,
                               "result",
                               true},
                      CopyCase{{"InAFieldWithASelectionOfItsOwn"},
                               nullptr,
                               [](test_backend::NativeForm& form) {
                                   form.tab();
                               },  // the credit after comes selected
                               "2",
                               true},
                      CopyCase{{"AfterAClickIntoAnotherField"},
                               nullptr,
                               [](test_backend::NativeForm& form) { form.focus("Text2_0"); },
                               "",
                               false},
                      CopyCase{{"AfterAClickIntoTheFocusedField"},
                               nullptr,
                               [](test_backend::NativeForm& form) { form.focus("Text2_1"); },
                               "",
                               false},
                      CopyCase{{"AfterAClickOnTheBackground"},
                               nullptr,
                               [](test_backend::NativeForm& form) { form.pressBackground(); },
                               "",
                               false},
                      CopyCase{{"AfterASelectionInTheFocusedField"},
                               nullptr,
                               [](test_backend::NativeForm& form) { form.select("Text2_1"); },
                               "70",
                               false},
                      CopyCase{{"AfterASelectionInAnotherField"},
                               nullptr,
                               [](test_backend::NativeForm& form) { form.select("Text2_0"); },
                               "85",
                               false},
                      CopyCase{{"SelectedAgainAfterAClickElsewhere"},
                               nullptr,
                               [](test_backend::NativeForm& form) {
                                   form.click("Command4");
                                   form.select("Label6");
                               },
                               "result",
                               true}),
    ws::RowName());

// With nothing selected, the copy keys on a button copy the whole result, as a calculator's
// do: the formula button keeps the focus after computing, and the result never takes it. In a
// field they keep the field's own meaning, and never overwrite the clipboard with nothing.
struct WholeResultCase : ws::NamedCase {
    bool computed;
    void (*focus)(test_backend::NativeForm& form);  // where the focus goes after computing
    const char* resultSelection;                    // of the result, by the mouse, or nothing
    const char* copied;                             // "result", or what the clipboard then holds
};

class Form1CopyWithoutSelection : public Form1Test,
                                  public ::testing::WithParamInterface<WholeResultCase> {};

TEST_P(Form1CopyWithoutSelection, CopyKeysOnAButtonCopyTheWholeResult) {
    const WholeResultCase& c = GetParam();
    enterCourses({{"甲", "3"}, {"乙", "2"}});
    form->type("Text2_0", "85");
    form->type("Text2_1", "70");
    if (c.computed) {
        form->click("Command4");
        ASSERT_FALSE(shown("Label6").empty());
    } else {
        form->focus("Text2_1");
        for (int i = 0; i < 4; ++i) {
            form->tab();  // past the row's credit and grade point and 课程学分修改, not clicking
        }
        ASSERT_EQ(focusedName(), "Command4");
        ASSERT_TRUE(shown("Label6").empty());
    }
    if (c.focus != nullptr) {
        c.focus(*form);
    }
    if (c.resultSelection != nullptr) {
        form->find("Label6").selection = c.resultSelection;
    }
    form->copyToClipboard("before");
    form->copyKey();
    EXPECT_EQ(form->clipboard(), std::string(c.copied) == "result" ? shown("Label6") : c.copied);
}

INSTANTIATE_TEST_SUITE_P(
    Form1, Form1CopyWithoutSelection,
    ::testing::Values(
        WholeResultCase{{"OnTheFormulaButtonAfterComputing"}, true, nullptr, nullptr, "result"},
        WholeResultCase{{"OnAnotherButton"},
                        true,
                        [](test_backend::NativeForm& form) { form.tab(); },  // to CE
                        nullptr,
                        "result"},
        WholeResultCase{{"InAScoreField"},
                        true,
                        [](test_backend::NativeForm& form) { form.focus("Text2_1"); },
                        nullptr,
                        "before"},
        WholeResultCase{{"InTheCountField"},
                        true,
                        [](test_backend::NativeForm& form) { form.focus("Text1"); },
                        nullptr,
                        "before"},
        WholeResultCase{{"OnAButtonWithPartOfTheResultSelected"}, true, nullptr, "60", "60"},
        WholeResultCase{{"OnAButtonBeforeAnyResult"}, false, nullptr, nullptr, "before"}),
    ws::RowName());

// A form whose focus is on no control yet: the copy keys copy the whole result there too.
TEST(FormCopy, WithTheFocusOnNoControlCopiesTheWholeResult) {
    const forms::FormSpec spec{.name = "Form",
                               .title = "",
                               .client = {0, 0, 3000, 1500},
                               .font = {},
                               .table = {},
                               .narrow = nullptr};
    const forms::ControlSpec result{.name = "Result",
                                    .kind = forms::Kind::Label,
                                    .text = "61.5",
                                    .rect = {0, 0, 1500, 300},
                                    .selectable = true};
    const forms::ControlSpec button{
        .name = "Button", .kind = forms::Kind::Button, .text = "=", .rect = {0, 600, 900, 300}};
    test_backend::NativeForm* native = nullptr;
    const std::unique_ptr<forms::Form> form = test_backend::makeForm(spec, native);
    form->addLabel(result);
    form->addButton(button, [] {});
    ASSERT_EQ(native->focused(), nullptr);
    native->copyKey();
    EXPECT_EQ(native->clipboard(), "61.5");
}

// However many rows, only those in view have native controls, wherever the table stands.
TEST_F(Form1Test, NativeControlsStayFewAtEveryCount) {
    for (const int count : {1, 15, 16, 17, 200, 5000, 32767}) {
        SCOPED_TRACE("rows " + std::to_string(count));
        window = std::make_unique<Form1>(test_backend::makeForm(Form1::form(), form));
        applyCount(count);
        for (const float at : {0.0f, form->contentHeight() / 2, form->contentHeight()}) {
            form->dragScrollBar(at);
            expectNativeControlsShowTheirRows();
            EXPECT_LE(form->table().nativeCells(), 200u);
        }
    }
}

// Rows made spare while the window waits serve the first count, wherever the view stands,
// the focused row kept while scrolled away included: no control is made during the click.
TEST_F(Form1Test, SpareRowsMadeAheadServeTheFirstCount) {
    int spares = 0;
    while (form->table().makeSpareRow()) {
        ASSERT_LT(++spares, 200);
    }
    const std::size_t made = form->table().nativeCells();
    applyCount(32767);
    form->focus("Text2_0");
    const float pitch = 330 + 100;
    for (const float at : {0.0f, 10 * pitch + pitch / 2, 20 * pitch + 1, form->contentHeight()}) {
        SCOPED_TRACE("scrolled to " + std::to_string(at));
        form->dragScrollBar(at);
        expectNativeControlsShowTheirRows();
        EXPECT_EQ(form->table().nativeCells(), made);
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
    EXPECT_EQ(form->messages()[0].style, forms::MessageBoxStyle::Critical);
    EXPECT_EQ(shown("Label6"), earlier);
    form->closeMessage();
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
    const std::vector<std::string> texts{"",       "3",    "2.5",  "-2",  "40000", "abc",  "优秀",
                                         "95",     "89.5", "101",  "63",  "0",     "1e30", "-1e30",
                                         "３．７", "85分", " 72 ", "1.5", "40"};
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("session seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto pick = [&random](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        window = std::make_unique<Form1>(test_backend::makeForm(Form1::form(), form));
        ws::CourseSheet mirror;
        for (int step = 0; step < 40; ++step) {
            form->log().clear();
            form->messages().clear();
            std::vector<std::string> said;
            switch (pick(5)) {
                case 4:  // the table scrolls under the focus, or a Page key moves it
                    switch (pick(4)) {
                        case 0:
                            form->wheel(static_cast<int>(pick(7)) - 3);
                            break;
                        case 1:
                            form->scrollBarPage(pick(2) == 0);
                            break;
                        case 2:
                            form->pageKey(pick(2) == 0);
                            break;
                        default:
                            form->dragScrollBar(static_cast<float>(pick(20000)));
                    }
                    break;
                case 0: {
                    std::vector<std::string> enabled;
                    for (const std::string& name : commands) {
                        if (form->find(name).enabled) {
                            enabled.push_back(name);
                        }
                    }
                    form->click(enabled[pick(enabled.size())]);
                    if (form->messageOpen()) {
                        form->closeMessage();
                    }
                    break;
                }
                case 1:
                    form->tab();
                    break;
                default: {
                    std::vector<std::string> fields;
                    for (const std::string& name : form->focusOrder()) {
                        const test_backend::Control& c = form->find(name);
                        if (c.kind == forms::Kind::TextBox && !c.readOnly) {
                            fields.push_back(name);
                        }
                    }
                    const std::string& name = fields[pick(fields.size())];
                    const std::string& text = texts[pick(texts.size())];
                    form->focus(name);
                    form->type(name, text);
                    if (name == "Text1") {
                        mirror.setCountText(text);
                    } else if (name.starts_with("Text2_")) {
                        mirror.setEntryText(std::stoul(name.substr(6)), text);
                    } else {
                        mirror.setCreditText(std::stoul(name.substr(6)), text);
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
            for (const test_backend::Message& m : form->messages()) {
                shownMessages.push_back(m.text);
                EXPECT_EQ(m.title, "错误");
                EXPECT_EQ(m.style, forms::MessageBoxStyle::Critical);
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
