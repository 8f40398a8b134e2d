// SPDX-License-Identifier: MIT
// The window's behaviour, whatever toolkit stands behind it: Form1 on the test backend, driven
// as a user would drive it through the behaviour table (tests/form1_behaviour.txt) and random
// sessions, with every control checked against the sheet it shows; and the course table's
// native controls, few and in their rows' order, wherever it is scrolled.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "behaviour_table.h"
#include "handler_log.h"
#include "main_window.h"
#include "named_case.h"
#include "test_backend.h"

namespace {

std::string row(const char* array, std::size_t index) {
    return forms::elementName(array, index);
}

class Form1Test : public ::testing::Test {
  protected:
    Form1Test() { start(); }

    void start() {
        window = std::make_unique<Form1>(test_backend::makeForm(Form1::form(), form));
        window->show();
    }

    void applyCount(int count) {
        form->type("Text1", std::to_string(count));
        form->click("command1");
    }
    const std::string& shown(const std::string& name) { return form->find(name).value; }
    std::string focusedName() const {
        return form->focused() == nullptr ? "" : form->focused()->name;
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

// Form1's behaviour table, played on the test backend: each step as the backend's user takes
// it, and after each one every control checked against the sheet.
class BehaviourTable : public behaviour::Player,
                       public Form1Test,
                       public ::testing::WithParamInterface<behaviour::Row> {
  protected:
    BehaviourTable() {
        window = std::make_unique<Form1>(
            behaviour::logHandlers(test_backend::makeForm(Form1::form(), form), handlers));
        window->show();
    }

    void click(const std::string& name) override {
        if (name == "Form1") {
            form->pressBackground();
        } else if (form->find(name).kind == forms::Kind::Button) {
            form->click(name);
        } else {
            form->focus(name);
        }
    }
    void type(const std::string& name, const std::string& text) override { form->type(name, text); }
    void keys(const std::string& text) override { form->keys(text); }
    void key(behaviour::Key key) override {
        using behaviour::Key;
        const test_backend::Control* now = form->focused();
        const bool onButton = now != nullptr && now->kind == forms::Kind::Button;
        switch (key) {
            case Key::Tab:
                return form->tab();
            case Key::ShiftTab:
                return form->backTab();
            case Key::PageDown:
            case Key::PageUp:
                return form->pageKey(key == Key::PageDown);
            case Key::CtrlC:
            case Key::CtrlInsert:
                return form->copyKey();
            case Key::ShiftHome:  // from the caret, at the end of what was typed
                if (now != nullptr && now->kind == forms::Kind::TextBox) {
                    form->select(now->name);
                }
                return;
            case Key::Space:
                if (!onButton) {
                    return form->keys(" ");
                }
                [[fallthrough]];
            case Key::Enter:
            case Key::KeypadEnter:
                // A toolkit's focused button reports them as its click, with no mouse pressed
                // in the form; a text box takes Enter as nothing.
                if (onButton) {
                    now->events->clicked();
                }
                return;
            case Key::Escape:
                return;
        }
    }
    void select(const std::string& name) override { form->select(name); }
    void wheel(int notches) override { form->wheel(notches); }
    void scrollBar(bool down) override { form->scrollBarPage(down); }
    void closeFrame() override { form->closeBox(); }
    void clearClipboard() override { form->copyToClipboard(""); }

    std::optional<behaviour::Seen> seen(const std::string& name) override {
        if (!form->has(name)) {
            return std::nullopt;
        }
        const test_backend::Control& control = form->find(name);
        behaviour::Seen seen{.text = control.value,
                             .shown = control.visible,
                             .enabled = control.enabled,
                             .readOnly = control.readOnly,
                             .toolTip = control.toolTip};
        if (control.cell != nullptr) {
            const float top = Form1::form().table.top + form->scrollTop();
            const bool whole = control.rect.top >= top &&
                               control.rect.top + control.rect.height <= top + form->viewHeight();
            seen.view = whole                   ? behaviour::Seen::View::Whole
                        : form->inView(control) ? behaviour::Seen::View::Part
                                                : behaviour::Seen::View::Out;
        }
        return seen;
    }
    std::string focused() override { return focusedName(); }
    std::size_t rows() override { return form->rowCount(); }
    std::string selection(const std::string& label) override { return form->find(label).selection; }
    std::string clipboard() override { return form->clipboard(); }
    bool closed() override { return form->closed(); }
    std::string readMessage(const std::string& text) override {
        const test_backend::Message& shown = form->messages().back();
        if (shown.text != text || shown.title != "错误" ||
            shown.style != forms::MessageBoxStyle::Critical) {
            return "the box says \"" + shown.text + "\", titled \"" + shown.title + "\"";
        }
        // The box has the focus while it is open: the focus the window gives meanwhile waits
        // until the box has closed.
        if (!focusedName().empty()) {
            return "beneath the open box the focus went to " + focusedName();
        }
        form->closeMessage();
        return {};
    }
    std::optional<std::string> unreadMessage() override {
        return form->messageOpen() ? std::optional(form->messages().back().text) : std::nullopt;
    }
    std::string afterStep() override {
        expectControlsShowSheet();
        return HasFailure() ? "a control differs from the sheet (above)" : "";
    }
};

TEST_P(BehaviourTable, Row) {
    EXPECT_EQ(behaviour::play(GetParam(), *this), "");
}

INSTANTIATE_TEST_SUITE_P(Form1, BehaviourTable, ::testing::ValuesIn(behaviour::rows("test")),
                         [](const auto& info) { return info.param.name; });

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

// The arrangement for fingers, in each of its layouts, places every control outside the course
// table once, inside the layout's client area and clear of the table and of each other, and
// every cell of the table inside its row and clear of the row's other cells; every field and
// button is a finger's target, at least 44 CSS pixels high, with type of at least 16 pixels
// (12 points: below it Safari on iOS zooms the page at each focus).
namespace fingers {

constexpr float kLeastTarget = 44 * 15;
constexpr double kLeastPoints = 12;

bool inside(const forms::TwipsRect& r, const forms::TwipsRect& area) {
    return r.left >= area.left && r.top >= area.top && r.left + r.width <= area.left + area.width &&
           r.top + r.height <= area.top + area.height;
}
bool overlap(const forms::TwipsRect& a, const forms::TwipsRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}
const forms::Place* placeOf(std::span<const forms::Place> places, const char* name) {
    const auto named = [&](const forms::Place& p) { return p.name == std::string(name); };
    EXPECT_LE(std::count_if(places.begin(), places.end(), named), 1) << name;
    const auto place = std::find_if(places.begin(), places.end(), named);
    return place != places.end() ? &*place : nullptr;
}
void expectTarget(const forms::ControlSpec& control, const forms::Place& place) {
    if (control.kind == forms::Kind::Label) {
        return;
    }
    EXPECT_GE(place.rect.height, kLeastTarget);
    EXPECT_GE(place.points > 0 ? place.points
              : control.font   ? control.font->points
                               : 0,
              kLeastPoints);
}

}  // namespace fingers

TEST(Form1Fingers, LayoutsPlaceEveryControlOnceClearOfTheOthers) {
    const forms::NarrowArrangement* arrangement = Form1::form().narrow;
    ASSERT_NE(arrangement, nullptr);
    ASSERT_FALSE(arrangement->layouts.empty());
    float from = -1;
    for (const forms::FingerLayout& layout : arrangement->layouts) {
        SCOPED_TRACE("layout from " + std::to_string(layout.fromWidth));
        EXPECT_GT(layout.fromWidth, from) << "narrowest first";
        from = layout.fromWidth;
        EXPECT_LE(layout.client.width, std::max(layout.fromWidth, 320.0f * 15));
        EXPECT_TRUE(fingers::inside(layout.table, layout.client));
        std::vector<std::pair<std::string, forms::TwipsRect>> placed{{"the table", layout.table}};
        for (const forms::ControlSpec& control : Form1::layout()) {
            SCOPED_TRACE(control.name);
            const forms::Place* place = fingers::placeOf(layout.places, control.name);
            if (control.inTable) {
                EXPECT_EQ(place, nullptr);
                continue;
            }
            ASSERT_NE(place, nullptr);
            EXPECT_TRUE(fingers::inside(place->rect, layout.client));
            for (const auto& [other, at] : placed) {
                EXPECT_FALSE(fingers::overlap(place->rect, at)) << "overlaps " << other;
            }
            placed.emplace_back(control.name, place->rect);
            fingers::expectTarget(control, *place);
        }
        EXPECT_EQ(placed.size(), layout.places.size() + 1);
    }
}

TEST(Form1Fingers, RowsHoldTheirCellsAtThePitch) {
    const forms::NarrowArrangement& arrangement = *Form1::form().narrow;
    const forms::TwipsRect pitchRow{0, 0, arrangement.layouts.front().table.width,
                                    arrangement.pitch};
    for (const forms::FingerLayout& layout : arrangement.layouts) {
        EXPECT_EQ(layout.table.width, pitchRow.width) << "the same rows in every layout";
    }
    std::vector<std::pair<std::string, forms::TwipsRect>> placed;
    for (const forms::ControlSpec& control : Form1::layout()) {
        if (!control.inTable) {
            continue;
        }
        SCOPED_TRACE(control.name);
        const forms::Place* place = fingers::placeOf(arrangement.cells, control.name);
        ASSERT_NE(place, nullptr);
        EXPECT_TRUE(fingers::inside(place->rect, pitchRow));
        for (const auto& [other, at] : placed) {
            EXPECT_FALSE(fingers::overlap(place->rect, at)) << "overlaps " << other;
        }
        placed.emplace_back(control.name, place->rect);
        fingers::expectTarget(control, *place);
    }
    EXPECT_EQ(placed.size(), arrangement.cells.size());
    ASSERT_NE(arrangement.grows, nullptr);
    EXPECT_NE(fingers::placeOf(arrangement.cells, arrangement.grows), nullptr);
}

// The course table at a small and at the largest count: rows reached by scrolling, with their
// texts, places and names, and their native controls' order.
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

INSTANTIATE_TEST_SUITE_P(Form1, Form1Table,
                         ::testing::Values(TableCase{{"FortyRows"}, 40},
                                           TableCase{{"MostRows"}, 32767}),
                         ws::RowName());

// ---- Kept and restored ---------------------------------------------------------------------

// A window in the middle of a session, and a fresh one given its record: the same sheet, shown
// by every control, the focus on the same control and the rows scrolled alike.
struct KeptCase : ws::NamedCase {
    void (*session)(test_backend::NativeForm& form);
};

class Form1Kept : public Form1Test, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(Form1Kept, ComesBackFromItsRecord) {
    GetParam().session(*form);
    const std::string record = window->record();
    const ws::CourseSheet before = sheet();
    const std::string focus = focusedName();
    const float scroll = form->scrollTop();
    start();
    ASSERT_TRUE(window->restore(record));
    EXPECT_EQ(sheet().mode(), before.mode());
    EXPECT_EQ(sheet().rows(), before.rows());
    EXPECT_EQ(sheet().countText(), before.countText());
    EXPECT_EQ(sheet().resultText(), before.resultText());
    expectControlsShowSheet();
    EXPECT_EQ(focusedName(), focus);
    EXPECT_EQ(form->scrollTop(), scroll);
    EXPECT_EQ(window->record(), record);
}

void typeCourses(test_backend::NativeForm& form, int count) {
    form.type("Text1", std::to_string(count));
    form.click("command1");
    for (int i = 0; i < count; ++i) {
        form.type(row("Text2", i), "课" + std::to_string(i));
        form.type(row("Text3", i), "2");
    }
}

// Two courses computed, the second score first one in no band.
void computeTwo(test_backend::NativeForm& form) {
    typeCourses(form, 2);
    form.click("Command3");
    form.type("Text2_0", "90");
    form.type("Text2_1", "71.5");
    form.type("Text2_1", "80");
    form.click("Command4");
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, Form1Kept,
    ::testing::Values(KeptCase{{"CountTyped"},
                               [](test_backend::NativeForm& f) { f.type("Text1", "3"); }},
                      KeptCase{{"CourseEntry"},
                               [](test_backend::NativeForm& f) {
                                   typeCourses(f, 3);
                                   f.type("Text2_1", "<b>英语</b>");
                               }},
                      // The focused score is out of view, where the wheel took the rows.
                      KeptCase{{"ScoreEntryScrolledAwayFromTheFocus"},
                               [](test_backend::NativeForm& f) {
                                   f.type("Text1", "40");
                                   f.click("command1");
                                   f.type("Text2_0", "高数");
                                   f.type("Text3_0", "4");
                                   f.click("Command3");
                                   f.type("Text2_0", "90");
                                   f.dragScrollBar(430 * 25);
                                   f.type("Text2_30", "85");
                                   f.wheel(-8);  // row 30 out of view
                               }},
                      KeptCase{{"AfterAResult"}, computeTwo},
                      KeptCase{{"CoursesEditedAfterAResult"},
                               [](test_backend::NativeForm& f) {
                                   computeTwo(f);
                                   f.click("Command2");
                               }},
                      KeptCase{{"MostRows"},
                               [](test_backend::NativeForm& f) {
                                   f.type("Text1", "32767");
                                   f.click("command1");
                                   f.dragScrollBar(f.contentHeight());
                                   f.type("Text2_32766", "末");
                               }}),
    ws::RowName());

// A record of the format Form1 writes, from its fields.
std::string recordOf(std::initializer_list<std::string> fields) {
    std::string record = "weighted-score sheet 1\n";
    for (const std::string& field : fields) {
        record += std::to_string(field.size()) + ":" + field;
    }
    return record;
}

// Mode, rows, focus, scroll, count, result, then each row's entry, caption, credit, grade point.
const std::string kOneCourse =
    recordOf({"1", "1", "Text3_0", "0", "1", "", "高数", "课程名：", "4", ""});

TEST_F(Form1Test, RestoresARecordOfItsFormat) {
    ASSERT_TRUE(window->restore(kOneCourse));
    EXPECT_EQ(sheet().mode(), ws::SheetMode::CourseEntry);
    EXPECT_EQ(shown("Text2_0"), "高数");
    EXPECT_EQ(focusedName(), "Text3_0");
}

// A record that names no control that takes the focus now restores the rest.
TEST_F(Form1Test, LeavesTheFirstFocusWhereTheRecordsTakesNone) {
    ASSERT_TRUE(window->restore(
        recordOf({"1", "1", "Command4", "0", "1", "", "高数", "课程名：", "4", ""})));
    EXPECT_EQ(focusedName(), "Text1");
}

struct RefusedCase : ws::NamedCase {
    std::string record;
};

class Form1Refused : public Form1Test, public ::testing::WithParamInterface<RefusedCase> {};

// Nothing changes, and the window is as it starts.
TEST_P(Form1Refused, StartsFresh) {
    EXPECT_FALSE(window->restore(GetParam().record));
    EXPECT_EQ(sheet().mode(), ws::SheetMode::CountEntry);
    EXPECT_EQ(sheet().rows().size(), 1u);
    EXPECT_EQ(shown("Text2_0"), "");
    EXPECT_EQ(focusedName(), "Text1");
    expectControlsShowSheet();
}

INSTANTIATE_TEST_SUITE_P(
    Records, Form1Refused,
    ::testing::Values(
        RefusedCase{{"Empty"}, ""},
        RefusedCase{{"AnotherFormat"},
                    "weighted-score sheet 2\n" + kOneCourse.substr(kOneCourse.find('\n') + 1)},
        RefusedCase{{"MoreAfterTheLastRow"}, kOneCourse + "0:"},
        RefusedCase{{"ALengthPastTheEnd"}, kOneCourse.substr(0, kOneCourse.size() - 2) + "9:"},
        RefusedCase{{"ALengthThatIsNoNumber"}, "weighted-score sheet 1\nx:1"},
        RefusedCase{{"AFieldWithoutItsColon"}, "weighted-score sheet 1\n1"},
        RefusedCase{{"ALengthBeyondAnyNumber"},
                    "weighted-score sheet 1\n99999999999999999999999999:1"},
        RefusedCase{{"NoMode"},
                    recordOf({"3", "1", "Text1", "0", "1", "", "高数", "课程名：", "4", ""})},
        RefusedCase{{"AModeThatIsNoNumber"},
                    recordOf({"+1", "1", "Text1", "0", "1", "", "高数", "课程名：", "4", ""})},
        RefusedCase{{"FewerRowsThanItSays"},
                    recordOf({"1", "2", "Text1", "0", "1", "", "高数", "课程名：", "4", ""})},
        RefusedCase{{"MoreRowsThanASheetHas"},
                    recordOf({"1", "32768", "Text1", "0", "1", "", "高数", "课程名：", "4", ""})},
        RefusedCase{{"ARowCut"}, recordOf({"1", "1", "Text1", "0", "1", "", "高数", "课程名："})},
        RefusedCase{{"AScrollBelowTheTop"},
                    recordOf({"1", "1", "Text1", "-15", "1", "", "高数", "课程名：", "4", ""})},
        // Well formed, but of a sheet no operation makes: count entry with a score's caption.
        RefusedCase{{"ASheetNoOperationMakes"},
                    recordOf({"0", "1", "Text1", "0", "1", "", "90", "高数", "4", "4"})}),
    ws::RowName());

// A record cut short anywhere is none.
TEST_F(Form1Test, RefusesARecordCutAnywhere) {
    typeCourses(*form, 3);
    form->click("Command3");
    form->type("Text2_1", "90");
    const std::string record = window->record();
    start();
    for (std::size_t size = 0; size < record.size(); ++size) {
        ASSERT_FALSE(window->restore(record.substr(0, size))) << "cut after " << size << " bytes";
    }
    EXPECT_EQ(sheet().rows().size(), 1u);
}

// A form whose focus is on no control yet: the copy keys copy the whole result there too.
TEST(FormCopy, WithTheFocusOnNoControlCopiesTheWholeResult) {
    const forms::FormSpec layout{.name = "Form",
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
    const std::unique_ptr<forms::Form> form = test_backend::makeForm(layout, native);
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
        start();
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
        start();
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
