// SPDX-License-Identifier: MIT
// The form core's rules on a small form of its own over the test backend: where the focus goes
// (the first focus, the focus passed on from a control hidden or disabled, Tab, a click, the
// message box), the form's keys, selections, row changes, and what is reached once the form is
// closed or gone. Each case is a script of what the user and the window do, and what the
// window's handlers heard, with what the script noted between, in order.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms_runtime.h"
#include "named_case.h"
#include "row_table.h"
#include "test_backend.h"

namespace {

using forms::Kind;

constexpr float kTableTop = 1000;
constexpr float kRowHeight = 300;

const forms::FormSpec kTiny{.name = "Tiny",
                            .title = "Tiny",
                            .client = {0, 0, 6000, 6000},
                            .font = {},
                            .table = {0, kTableTop, 6000, 6 * kRowHeight}};

forms::ControlSpec control(const char* name, Kind kind, float top) {
    return {.name = name, .kind = kind, .rect = {100, top, 1000, kRowHeight}};
}

// A text box A, the buttons Go and Stop, the row table's column of text boxes Cell where the
// form has one, a text box B and the selectable label Result, in that focus order. Every
// handler tells what it heard ("Click Go", "Changed A 1", "LostFocus Cell_0") and then does
// what the script put under that name in `on`.
class Tiny {
  public:
    explicit Tiny(bool withTable) {
        form = test_backend::makeForm(kTiny, native);
        a = &form->addTextBox(control("A", Kind::TextBox, 100), boxEvents("A"));
        go = &form->addButton(control("Go", Kind::Button, 400), [this] { hear("Click Go"); });
        stop = &form->addButton(control("Stop", Kind::Button, 700), [this] { hear("Click Stop"); });
        if (withTable) {
            addCells();
        }
        b = &form->addTextBox(control("B", Kind::TextBox, 4000), boxEvents("B"));
        forms::ControlSpec label = control("Result", Kind::Label, 4500);
        label.selectable = true;
        result = &form->addLabel(label);
    }

    // The row table's column, after whatever the form has so far; row 0 alone.
    void addCells() {
        forms::ControlSpec column = control("Cell", Kind::TextBox, kTableTop);
        column.inTable = true;
        cells = &form->addTextBoxArray(
            column,
            {.changed = [this](std::size_t row,
                               const std::string& text) { hear(cell(row, "Changed", text)); },
             .lostFocus = [this](std::size_t row) { hear(cell(row, "LostFocus", "")); }});
    }
    // Rows up to `count`, shown, each below the one before.
    void loadRows(std::size_t count) {
        form->beginRowChanges();
        while (cells->count() < count) {
            forms::TextBox& row = cells->load();
            row.setTop(kTableTop + kRowHeight * static_cast<float>(cells->ubound()));
            row.setVisible(true);
        }
        form->endRowChanges();
    }
    forms::TextBox& cellAt(std::size_t row) { return (*cells)[row]; }
    // Shown while no control takes the focus, so that it is nowhere; then the buttons take it.
    void showWithNothingToFocus() {
        a->setVisible(false);
        b->setVisible(false);
        go->setEnabled(false);
        stop->setEnabled(false);
        form->show();
        go->setEnabled(true);
        stop->setEnabled(true);
    }

    void note(const std::string& what) { heard.push_back(what); }
    void noteFocus() {
        note("focus " + (native->focused() != nullptr ? native->focused()->name : ""));
    }
    // The focus as the form names it, and given by name.
    void noteFocusName() { note("named " + form->focusedControl()); }
    void focusNamed(const std::string& name) {
        note(name + (form->focusControl(name) ? " takes it" : " refused"));
    }
    void noteSelection(const std::string& name) {
        note(name + " selects " + native->find(name).selection);
    }
    void messageBox() { form->messageBox("message", forms::MessageBoxStyle::Plain, "title"); }

    std::vector<std::string> heard;
    std::map<std::string, std::function<void()>> on;
    test_backend::NativeForm* native = nullptr;
    std::unique_ptr<forms::Form> form;  // goes before what its handlers reach
    forms::TextBox* a = nullptr;
    forms::Button* go = nullptr;
    forms::Button* stop = nullptr;
    forms::ControlArray<forms::TextBox>* cells = nullptr;
    forms::TextBox* b = nullptr;
    forms::Label* result = nullptr;

  private:
    forms::TextBoxEvents boxEvents(const std::string& name) {
        return {.changed = [this, name](
                               std::size_t,
                               const std::string& text) { hear("Changed " + name + " " + text); },
                .lostFocus = [this, name](std::size_t) { hear("LostFocus " + name); }};
    }
    static std::string cell(std::size_t row, const char* event, const std::string& text) {
        std::string said = std::string(event) + " " + forms::elementName("Cell", row);
        return text.empty() ? said : said + " " + text;
    }
    void hear(const std::string& event) {
        heard.push_back(event);
        if (const auto then = on.find(event); then != on.end()) {
            then->second();
        }
    }
};

struct CoreCase : ws::NamedCase {
    bool withTable;
    void (*script)(Tiny& t);
    std::vector<std::string> heard;
};

class FormCore : public ::testing::TestWithParam<CoreCase> {};

TEST_P(FormCore, HandlersHearWhatTheRulesSay) {
    const CoreCase& c = GetParam();
    Tiny t(c.withTable);
    c.script(t);
    EXPECT_EQ(t.heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(FirstFocus, FormCore,
                         ::testing::Values(CoreCase{{"ToTheFirstControlThatTakesIt"},
                                                    false,
                                                    [](Tiny& t) {
                                                        t.a->setVisible(false);
                                                        t.noteFocus();
                                                        t.form->show();
                                                        t.noteFocus();
                                                    },
                                                    {"focus ", "focus Go"}},
                                           CoreCase{{"RequestedBeforeShowWaitsForIt"},
                                                    true,
                                                    [](Tiny& t) {
                                                        t.b->setFocus();
                                                        t.noteFocus();
                                                        t.form->show();
                                                        t.noteFocus();
                                                    },
                                                    {"focus ", "focus B"}},
                                           CoreCase{{"NotGivenAgainWhenShownAgain"},
                                                    false,
                                                    [](Tiny& t) {
                                                        t.form->show();
                                                        t.native->focus("B");
                                                        t.form->show();
                                                        t.noteFocus();
                                                    },
                                                    {"LostFocus A", "focus B"}}),
                         ws::RowName());

// The focus left on a control that was hidden or disabled passes on as Tab would: at once
// outside a handler, and once the outermost handler has returned inside one, so that it lands
// on what the handler enabled or showed.
INSTANTIATE_TEST_SUITE_P(
    PassedOn, FormCore,
    ::testing::Values(
        CoreCase{{"FromAHiddenBoxOutsideAHandler"},
                 false,
                 [](Tiny& t) {
                     t.form->show();
                     t.a->setVisible(false);
                     t.noteFocus();
                 },
                 {"LostFocus A", "focus Go"}},
        CoreCase{{"FromADisabledButtonOutsideAHandler"},
                 false,
                 [](Tiny& t) {
                     t.form->show();
                     t.native->focus("Go");
                     t.go->setEnabled(false);
                     t.noteFocus();
                 },
                 {"LostFocus A", "focus Stop"}},
        CoreCase{{"FromAHiddenFieldOutsideAHandler"},
                 true,
                 [](Tiny& t) {
                     t.loadRows(3);
                     t.form->show();
                     t.native->focus("Cell_1");
                     t.cellAt(1).setVisible(false);
                     t.noteFocus();
                 },
                 {"LostFocus A", "LostFocus Cell_1", "focus Cell_2"}},
        CoreCase{{"FromAButtonItsClickDisabled"},
                 false,
                 [](Tiny& t) {
                     t.stop->setEnabled(false);
                     t.form->show();
                     t.on["Click Go"] = [&t] {
                         t.go->setEnabled(false);
                         t.stop->setEnabled(true);
                     };
                     t.native->click("Go");
                     t.noteFocus();
                 },
                 {"LostFocus A", "Click Go", "focus Stop"}},
        CoreCase{{"FromAFieldItsChangeHid"},
                 true,
                 [](Tiny& t) {
                     t.loadRows(3);
                     t.cellAt(1).setVisible(false);
                     t.form->show();
                     t.on["Changed Cell_0 x"] = [&t] {
                         t.cellAt(0).setVisible(false);
                         t.cellAt(1).setVisible(true);
                     };
                     t.native->type("Cell_0", "x");
                     t.noteFocus();
                 },
                 {"LostFocus A", "Changed Cell_0 x", "LostFocus Cell_0", "focus Cell_1"}},
        // The field's focus-out runs inside the change's handler and hides the field the focus
        // went to; the change's handler shows it again, and the focus stays.
        CoreCase{{"OnlyOnceTheOutermostHandlerHasReturned"},
                 true,
                 [](Tiny& t) {
                     t.loadRows(3);
                     t.form->show();
                     t.on["Changed Cell_0 x"] = [&t] {
                         t.cellAt(1).setFocus();
                         t.cellAt(1).setVisible(true);
                     };
                     t.on["LostFocus Cell_0"] = [&t] { t.cellAt(1).setVisible(false); };
                     t.native->type("Cell_0", "x");
                     t.noteFocus();
                 },
                 {"LostFocus A", "Changed Cell_0 x", "LostFocus Cell_0", "focus Cell_1"}}),
    ws::RowName());

// The message box has the focus while it is open. Once it is closed the control that had the
// focus gets it back, which is no event, and the focus the window gave meanwhile follows in
// order, waiting again for a box one of them opened.
INSTANTIATE_TEST_SUITE_P(
    MessageBox, FormCore,
    ::testing::Values(CoreCase{{"FocusRequestsWaitForItInOrder"},
                               false,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.on["Click Go"] = [&t] {
                                       t.messageBox();
                                       t.b->setFocus();
                                       t.a->setFocus();
                                   };
                                   t.native->click("Go");
                                   t.noteFocus();
                                   t.native->closeMessage();
                                   t.noteFocus();
                               },
                               {"LostFocus A", "Click Go", "focus ", "LostFocus B", "focus A"}},
                      CoreCase{{"OneOpenedByAHeldFocusHoldsTheRest"},
                               false,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.on["Changed A 1"] = [&t] {
                                       t.messageBox();
                                       t.b->setFocus();
                                       t.a->setFocus();
                                   };
                                   t.on["LostFocus A"] = [&t] { t.messageBox(); };
                                   t.native->type("A", "1");
                                   t.noteFocus();
                                   t.native->closeMessage();
                                   t.noteFocus();
                                   t.native->closeMessage();
                                   t.noteFocus();
                               },
                               {"Changed A 1", "focus ", "LostFocus A", "focus ", "LostFocus B",
                                "focus A"}},
                      CoreCase{{"GivesTheFocusBackToABoxAsNoEvent"},
                               false,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.on["Changed A 1"] = [&t] { t.messageBox(); };
                                   t.native->type("A", "1");
                                   t.noteFocus();
                                   t.native->closeMessage();
                                   t.noteFocus();
                               },
                               {"Changed A 1", "focus ", "focus A"}},
                      CoreCase{{"GivesTheFocusBackToAFieldAsNoEvent"},
                               true,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.on["Changed Cell_0 1"] = [&t] { t.messageBox(); };
                                   t.native->type("Cell_0", "1");
                                   t.noteFocus();
                                   t.native->closeMessage();
                                   t.noteFocus();
                               },
                               {"LostFocus A", "Changed Cell_0 1", "focus ", "focus Cell_0"}}),
    ws::RowName());

// Tab and Shift+Tab go round the ring of the controls that take the focus, the table's fields
// in its place; from nowhere to the first or the last.
INSTANTIATE_TEST_SUITE_P(
    Tab, FormCore,
    ::testing::Values(CoreCase{{"AClickedButtonTakesTheFocusBeforeItsClick"},
                               false,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.on["Click Go"] = [&t] { t.noteFocus(); };
                                   t.native->click("Go");
                               },
                               {"LostFocus A", "Click Go", "focus Go"}},
                      CoreCase{{"FromNowhereToTheFirst"},
                               false,
                               [](Tiny& t) {
                                   t.showWithNothingToFocus();
                                   t.noteFocus();
                                   t.native->tab();
                                   t.noteFocus();
                               },
                               {"focus ", "focus Go"}},
                      CoreCase{{"BackFromNowhereToTheLast"},
                               false,
                               [](Tiny& t) {
                                   t.showWithNothingToFocus();
                                   t.native->backTab();
                                   t.noteFocus();
                               },
                               {"focus Stop"}},
                      CoreCase{{"RoundAFormWithNoTable"},
                               false,
                               [](Tiny& t) {
                                   t.form->show();
                                   for (int i = 0; i < 4; ++i) {
                                       t.native->tab();
                                       t.noteFocus();
                                   }
                               },
                               {"LostFocus A", "focus Go", "focus Stop", "focus B", "LostFocus B",
                                "focus A"}},
                      CoreCase{{"RoundAndThroughTheTable"},
                               true,
                               [](Tiny& t) {
                                   t.loadRows(2);
                                   t.form->show();
                                   t.native->backTab();
                                   t.noteFocus();
                                   for (int i = 0; i < 6; ++i) {
                                       t.native->tab();
                                       t.noteFocus();
                                   }
                               },
                               {"LostFocus A", "focus B", "LostFocus B", "focus A", "LostFocus A",
                                "focus Go", "focus Stop", "focus Cell_0", "LostFocus Cell_0",
                                "focus Cell_1", "LostFocus Cell_1", "focus B"}}),
    ws::RowName());

// A screen's keyboard has no Tab: in the narrow arrangement Enter in a text box stands for it.
INSTANTIATE_TEST_SUITE_P(Enter, FormCore,
                         ::testing::Values(CoreCase{
                             {"MovesOnAsTabInTheNarrowArrangementOnly"},
                             true,
                             [](Tiny& t) {
                                 t.loadRows(2);
                                 t.b->setText("x");
                                 t.form->show();
                                 t.native->arrange(forms::Arrangement::Narrow);
                                 t.native->focus("Cell_1");
                                 t.native->press({.name = forms::KeyPress::Name::Enter});
                                 t.noteFocus();
                                 t.noteSelection("B");
                                 t.native->arrange(forms::Arrangement::Own);
                                 t.native->press({.name = forms::KeyPress::Name::Enter});
                                 t.noteFocus();
                             },
                             {"LostFocus A", "LostFocus Cell_1", "focus B", "B selects x",
                              "focus B"}}),
                         ws::RowName());

// The result's selection goes with a selection made in a field; a text written as it stands
// changes nothing, and keeps a selection in it.
INSTANTIATE_TEST_SUITE_P(
    Selection, FormCore,
    ::testing::Values(CoreCase{{"InABoxDropsTheResults"},
                               false,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.result->setCaption("42");
                                   t.b->setText("x");
                                   t.native->focus("B");
                                   t.native->select("Result");
                                   t.noteSelection("Result");
                                   t.native->select("B");
                                   t.noteSelection("Result");
                               },
                               {"LostFocus A", "Result selects 42", "Result selects "}},
                      CoreCase{{"InAFieldDropsTheResults"},
                               true,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.result->setCaption("42");
                                   t.cellAt(0).setText("x");
                                   t.native->focus("Cell_0");
                                   t.native->select("Result");
                                   t.noteSelection("Result");
                                   t.native->select("Cell_0");
                                   t.noteSelection("Result");
                               },
                               {"LostFocus A", "Result selects 42", "Result selects "}},
                      CoreCase{{"StaysWhenItsTextIsWrittenAgain"},
                               true,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.result->setCaption("42");
                                   t.b->setText("x");
                                   t.cellAt(0).setText("y");
                                   t.native->select("Cell_0");
                                   t.native->select("B");
                                   t.native->select("Result");
                                   t.result->setCaption("42");
                                   t.b->setText("x");
                                   t.cellAt(0).setText("y");
                                   t.noteSelection("Result");
                                   t.noteSelection("B");
                                   t.noteSelection("Cell_0");
                                   t.result->setCaption("43");
                                   t.noteSelection("Result");
                               },
                               {"LostFocus A", "LostFocus Cell_0", "Result selects 42",
                                "B selects x", "Cell_0 selects y", "Result selects "}}),
    ws::RowName());

// Rows changed before the form has its table come with the rest, and a form without one has
// nothing to hold back (the backend fails a test whose form asks it to).
INSTANTIATE_TEST_SUITE_P(
    RowChanges, FormCore,
    ::testing::Values(
        CoreCase{{"BeforeAnyArrayExists"},
                 false,
                 [](Tiny& t) {
                     t.form->beginRowChanges();
                     t.addCells();
                     t.loadRows(3);
                     t.note("cells " + std::to_string(t.native->table().nativeCells()));
                     t.form->endRowChanges();
                     t.note("cells " + std::to_string(t.native->table().nativeCells()));
                 },
                 {"cells 0", "cells 3"}},
        CoreCase{{"OnAFormWithNoTable"},
                 false,
                 [](Tiny& t) {
                     t.form->beginRowChanges();
                     t.form->endRowChanges();
                     t.form->show();
                     t.noteFocus();
                 },
                 {"focus A"}},
        // Each native control of the table is told the row it shows with its names.
        CoreCase{{"CellsAreNamedWithTheirRows"},
                 true,
                 [](Tiny& t) {
                     t.loadRows(40);
                     t.form->show();
                     t.native->wheel(2);
                     std::size_t named = 0;
                     for (std::size_t row = 0; row < t.cells->count(); ++row) {
                         const std::string name = forms::elementName("Cell", row);
                         if (t.native->has(name)) {
                             const test_backend::Control& cell = t.native->find(name);
                             if (cell.row != row ||
                                 t.native->table().bindingOf(*cell.cell)->row != row) {
                                 t.note(name + " is named with another row");
                             }
                             ++named;
                         }
                     }
                     t.note(named > 0 ? "named" : "none bound");
                 },
                 {"named"}}),
    ws::RowName());

// Once the form is closed nothing the window gave is reached, whatever the toolkit still
// reports; once it is gone, the toolkit moving the focus from a control it destroys reaches
// nothing either.
INSTANTIATE_TEST_SUITE_P(
    Closing, FormCore,
    ::testing::Values(CoreCase{{"NothingRunsOnceClosed"},
                               false,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.on["Click Go"] = [&t] { t.form->close(); };
                                   t.native->click("Go");
                                   t.native->type("B", "z");
                                   t.note(t.native->closed() ? "closed" : "open");
                               },
                               {"LostFocus A", "Click Go", "closed"}},
                      CoreCase{{"NoClickOnceItsFocusOutClosed"},
                               false,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.on["LostFocus A"] = [&t] { t.form->close(); };
                                   t.native->click("Go");
                               },
                               {"LostFocus A"}},
                      CoreCase{{"NoFocusGivenBackOnceClosed"},
                               false,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.on["Click Go"] = [&t] {
                                       t.messageBox();
                                       t.b->setFocus();
                                       t.form->close();
                                   };
                                   t.native->click("Go");
                                   t.native->closeMessage();
                                   t.noteFocus();
                               },
                               {"LostFocus A", "Click Go", "focus "}},
                      CoreCase{{"NoHeldFocusOnceAHeldOneClosed"},
                               false,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.on["Changed A 1"] = [&t] {
                                       t.messageBox();
                                       t.b->setFocus();
                                       t.a->setFocus();
                                   };
                                   t.on["LostFocus A"] = [&t] { t.form->close(); };
                                   t.native->type("A", "1");
                                   t.native->closeMessage();
                                   t.noteFocus();
                               },
                               {"Changed A 1", "LostFocus A", "focus B"}},
                      CoreCase{{"TeardownReachesNoCallback"},
                               true,
                               [](Tiny& t) {
                                   t.form->show();
                                   t.form.reset();
                               },
                               {}}),
    ws::RowName());

// The form names the control that has the focus, and gives the focus by name as the window's
// setFocus() gives it: only to a control of that name that takes it.
INSTANTIATE_TEST_SUITE_P(
    ByName, FormCore,
    ::testing::Values(CoreCase{{"NamesTheControlThatHasIt"},
                               true,
                               [](Tiny& t) {
                                   t.loadRows(3);
                                   t.noteFocusName();
                                   t.form->show();
                                   t.noteFocusName();
                                   t.native->focus("Cell_2");
                                   t.noteFocusName();
                                   t.native->pressBackground();
                                   t.noteFocusName();
                                   t.native->click("Stop");
                                   t.noteFocusName();
                               },
                               {"named ", "named A", "LostFocus A", "named Cell_2", "named Cell_2",
                                "LostFocus Cell_2", "Click Stop", "named Stop"}},
                      CoreCase{
                          {"GivesItByName"},
                          true,
                          [](Tiny& t) {
                              t.loadRows(3);
                              t.form->show();
                              t.focusNamed("Cell_1");
                              t.noteFocus();
                              t.focusNamed("Go");
                              t.noteFocus();
                              t.focusNamed("B");
                              t.noteFocus();
                          },
                          {"LostFocus A", "Cell_1 takes it", "focus Cell_1", "LostFocus Cell_1",
                           "Go takes it", "focus Go", "B takes it", "focus B"}},
                      CoreCase{{"BeforeShowWaitsForIt"},
                               false,
                               [](Tiny& t) {
                                   t.focusNamed("B");
                                   t.form->show();
                                   t.noteFocus();
                               },
                               {"B takes it", "focus B"}},
                      CoreCase{{"RefusesWhatIsNoneOrTakesNoFocus"},
                               true,
                               [](Tiny& t) {
                                   t.loadRows(3);
                                   t.form->show();
                                   t.a->setVisible(false);
                                   t.go->setEnabled(false);
                                   t.cellAt(2).setVisible(false);
                                   t.native->focus("B");
                                   for (const char* name :
                                        {"", "Nothing", "A", "Go", "Result", "Cell", "Cell_",
                                         "Cell_3", "Cell_01", "Cell_+1", "Cell_2", "B_0"}) {
                                       t.focusNamed(name);
                                   }
                                   t.noteFocus();
                               },
                               {"LostFocus A", " refused", "Nothing refused", "A refused",
                                "Go refused", "Result refused", "Cell refused", "Cell_ refused",
                                "Cell_3 refused", "Cell_01 refused", "Cell_+1 refused",
                                "Cell_2 refused", "B_0 refused", "focus B"}}),
    ws::RowName());

// The table scrolled where the form is told, within its rows, its rows in view given their
// native controls.
TEST(FormCoreScroll, GoesWhereItIsTold) {
    Tiny t(true);
    t.loadRows(40);
    t.form->show();
    EXPECT_EQ(t.form->tableScroll(), 0);
    t.form->scrollTable(10 * kRowHeight);
    EXPECT_EQ(t.form->tableScroll(), 10 * kRowHeight);
    EXPECT_TRUE(t.native->has("Cell_10") && t.native->inView(t.native->find("Cell_10")));
    EXPECT_FALSE(t.native->has("Cell_0"));
    t.form->scrollTable(1e9f);
    EXPECT_EQ(t.form->tableScroll(), 34 * kRowHeight) << "no further than the last row";
    t.form->scrollTable(-1);
    EXPECT_EQ(t.form->tableScroll(), 0);
}

// The row table for fingers: rows at the arrangement's pitch, whatever the tops the window
// wrote, a row as much taller as its name's text needs, and the rows below it lower; back in
// the form's own arrangement, every cell at the place the window wrote.
namespace fingers {

constexpr float kPitch = 900;
constexpr float kNameHeight = 240;  // a line of the test backend's
constexpr float kFieldTop = 300;
constexpr float kFieldHeight = 540;
constexpr float kOwnPitch = 300;  // the window's tops, in the form's own arrangement

const forms::Place kCells[] = {{"Name", {0, 0, 3000, kNameHeight}},
                               {"Field", {0, kFieldTop, 2000, kFieldHeight}}};
const forms::FingerLayout kLayouts[] = {
    {.client = {0, 0, 3000, 6000}, .table = {0, kTableTop, 3000, 2500}, .places = {}}};
const forms::NarrowArrangement kArrangement{
    .layouts = kLayouts, .cells = kCells, .pitch = kPitch, .grows = "Name"};
const forms::FormSpec kForm{.name = "Rows",
                            .title = "Rows",
                            .client = {0, 0, 6000, 6000},
                            .font = {},
                            .table = {0, kTableTop, 6000, 2500},
                            .narrow = &kArrangement};

// A label array Name, whose texts grow their rows, and a text box array Field beside it.
struct Rows {
    explicit Rows(std::size_t count) {
        form = test_backend::makeForm(kForm, native);
        forms::ControlSpec name{.name = "Name",
                                .kind = Kind::Label,
                                .rect = {100, kTableTop, 1000, kOwnPitch},
                                .inTable = true};
        forms::ControlSpec field{.name = "Field",
                                 .kind = Kind::TextBox,
                                 .rect = {1200, kTableTop, 1000, kOwnPitch},
                                 .inTable = true};
        names = &form->addLabelArray(name);
        fields = &form->addTextBoxArray(field, {});
        form->beginRowChanges();
        while (fields->count() < count) {
            forms::Label& loadedName = names->load();
            forms::TextBox& loadedField = fields->load();
            const float top = kTableTop + kOwnPitch * static_cast<float>(fields->ubound());
            loadedName.setTop(top);
            loadedField.setTop(top);
            loadedName.setVisible(true);
            loadedField.setVisible(true);
        }
        form->endRowChanges();
        form->show();
    }
    // Where a cell stands: its top from the table's, and its height.
    std::pair<float, float> at(const std::string& cell) {
        const forms::TwipsRect& r = native->find(cell).rect;
        return {r.top - kTableTop, r.height};
    }
    void focusField(std::size_t row) { native->focus(forms::elementName("Field", row)); }

    test_backend::NativeForm* native = nullptr;
    std::unique_ptr<forms::Form> form;
    forms::ControlArray<forms::Label>* names = nullptr;
    forms::ControlArray<forms::TextBox>* fields = nullptr;
};

// Three lines of the test backend's, two more than a name's place holds.
const std::string kLongName(3 * test_backend::NativeForm::kLineBytes, 'x');
constexpr float kGrown = 2 * test_backend::NativeForm::kLine;

}  // namespace fingers

TEST(RowTableFingers, RowsStandAtThePitchThereAndAtTheWindowsTopsElsewhere) {
    using namespace fingers;
    Rows t(10);
    t.native->arrange(forms::Arrangement::Narrow);
    EXPECT_EQ(t.at("Name_1"), std::make_pair(kPitch, kNameHeight));
    EXPECT_EQ(t.at("Field_1"), std::make_pair(kPitch + kFieldTop, kFieldHeight));
    EXPECT_EQ(t.native->contentHeight(), 9 * kPitch + kFieldTop + kFieldHeight);
    t.native->arrange(forms::Arrangement::Own);
    EXPECT_EQ(t.at("Name_1"), std::make_pair(kOwnPitch, kOwnPitch));
    EXPECT_EQ(t.at("Field_1"), std::make_pair(kOwnPitch, kOwnPitch));
    EXPECT_EQ(t.native->contentHeight(), 10 * kOwnPitch);
}

TEST(RowTableFingers, ALongNameGrowsItsRowAndMovesTheRowsBelow) {
    using namespace fingers;
    Rows t(10);
    t.native->arrange(forms::Arrangement::Narrow);
    (*t.names)[1].setCaption(kLongName);
    EXPECT_EQ(t.at("Name_0"), std::make_pair(0.0f, kNameHeight));
    EXPECT_EQ(t.at("Name_1"), std::make_pair(kPitch, kNameHeight + kGrown));
    EXPECT_EQ(t.at("Field_1"), std::make_pair(kPitch + kFieldTop + kGrown, kFieldHeight));
    EXPECT_EQ(t.at("Name_2"), std::make_pair(2 * kPitch + kGrown, kNameHeight));
    EXPECT_EQ(t.native->contentHeight(), 9 * kPitch + kGrown + kFieldTop + kFieldHeight);
    // In the form's own arrangement the name keeps its place; shortened, the row shrinks.
    t.native->arrange(forms::Arrangement::Own);
    EXPECT_EQ(t.at("Name_2"), std::make_pair(2 * kOwnPitch, kOwnPitch));
    t.native->arrange(forms::Arrangement::Narrow);
    EXPECT_EQ(t.at("Name_2"), std::make_pair(2 * kPitch + kGrown, kNameHeight));
    (*t.names)[1].setCaption("x");
    EXPECT_EQ(t.at("Name_2"), std::make_pair(2 * kPitch, kNameHeight));
    EXPECT_EQ(t.native->contentHeight(), 9 * kPitch + kFieldTop + kFieldHeight);
}

// Scrolled and paged by the rows' grown heights: the rows in view are those that have native
// controls, and Page Down goes as many rows on as the view holds whole.
TEST(RowTableFingers, RowsInViewAndPagesAreTheGrownRows) {
    using namespace fingers;
    Rows t(40);
    t.native->arrange(forms::Arrangement::Narrow);
    t.form->beginRowChanges();
    for (std::size_t row = 0; row < t.names->count(); ++row) {
        (*t.names)[row].setCaption(kLongName);
    }
    t.form->endRowChanges();
    const float row = kPitch + kGrown;
    t.form->scrollTable(20 * row);
    EXPECT_TRUE(t.native->has("Field_20") && t.native->inView(t.native->find("Field_20")));
    EXPECT_EQ(t.at("Field_20").first, 20 * row + kFieldTop + kGrown);
    EXPECT_FALSE(t.native->has("Field_18"));
    t.form->scrollTable(0);
    t.focusField(0);
    t.native->pageKey(true);
    // The view's 2500 twips hold row 0 whole, not row 1, which ends 2700 below it; at the
    // pitch they would hold both.
    EXPECT_EQ(t.form->focusedControl(), "Field_1");
}

// A label that may cut its caption has the whole caption as its tooltip, outside the table and
// in it, where a native control bound to another row as the table scrolls takes that row's;
// other labels have none.
TEST(FormCoreToolTips, AreTheWholeCaptionsOfLabelsThatMayCutThem) {
    test_backend::NativeForm* native = nullptr;
    const std::unique_ptr<forms::Form> form = test_backend::makeForm(kTiny, native);
    forms::ControlSpec column = control("Name", Kind::Label, kTableTop);
    column.text = "课程名";
    column.inTable = true;
    column.elide = true;
    forms::ControlArray<forms::Label>& names = form->addLabelArray(column);
    forms::ControlSpec heading = control("Heading", Kind::Label, 4000);
    heading.text = "标题";
    heading.elide = true;
    forms::Label& headingLabel = form->addLabel(heading);
    forms::Label& plain = form->addLabel(control("Plain", Kind::Label, 4500));
    form->beginRowChanges();
    for (std::size_t row = 0; row < 40; ++row) {
        forms::Label& name = row == 0 ? names[0] : names.load();
        name.setTop(kTableTop + kRowHeight * static_cast<float>(row));
        name.setVisible(true);
        if (row % 2 == 1) {  // the others keep the column's caption
            name.setCaption("第" + std::to_string(row) + "门");
        }
    }
    form->endRowChanges();
    form->show();
    EXPECT_EQ(native->find("Heading").toolTip, "标题");
    headingLabel.setCaption("新标题");
    EXPECT_EQ(native->find("Heading").toolTip, "新标题");
    plain.setCaption("不裁");
    EXPECT_EQ(native->find("Plain").toolTip, "");
    for (const float scroll : {0.0f, 15 * kRowHeight, 34 * kRowHeight}) {
        form->scrollTable(scroll);
        for (const test_backend::Control* cell : native->cells()) {
            if (const auto row = cell->row) {
                EXPECT_EQ(cell->toolTip,
                          *row % 2 == 1 ? "第" + std::to_string(*row) + "门" : "课程名")
                    << cell->name;
            }
        }
    }
}

// Which keys are the form's: Tab and Shift+Tab, the Page keys in the table, Ctrl+C and
// Ctrl+Insert while the result has a selection, Enter in a text box of the narrow arrangement;
// with any other modifier, none of them.
struct KeyCase : ws::NamedCase {
    forms::KeyPress key;
    bool taken;
    const char* focus = "Cell_1";  // pressed there
    forms::Arrangement arrangement = forms::Arrangement::Own;
};

class FormKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FormKeys, AreTakenWithTheirOwnModifiersOnly) {
    Tiny t(true);
    t.loadRows(3);
    t.form->show();
    t.result->setCaption("42");
    t.native->arrange(GetParam().arrangement);
    t.native->focus(GetParam().focus);
    t.native->select("Result");
    EXPECT_EQ(t.native->press(GetParam().key), GetParam().taken);
}

using Name = forms::KeyPress::Name;
constexpr forms::Arrangement kNarrow = forms::Arrangement::Narrow;

INSTANTIATE_TEST_SUITE_P(
    Form, FormKeys,
    ::testing::Values(
        KeyCase{{"Tab"}, {.name = Name::Tab}, true},
        KeyCase{{"ShiftTab"}, {.name = Name::Tab, .shift = true}, true},
        KeyCase{{"CtrlTab"}, {.name = Name::Tab, .control = true}, false},
        KeyCase{{"AltTab"}, {.name = Name::Tab, .alt = true}, false},
        KeyCase{{"LogoTab"}, {.name = Name::Tab, .meta = true}, false},
        KeyCase{{"PageDown"}, {.name = Name::PageDown}, true},
        KeyCase{{"PageUp"}, {.name = Name::PageUp}, true},
        KeyCase{{"PageDownOutsideTheTable"}, {.name = Name::PageDown}, false, "B"},
        KeyCase{{"ShiftPageDown"}, {.name = Name::PageDown, .shift = true}, false},
        KeyCase{{"CtrlPageUp"}, {.name = Name::PageUp, .control = true}, false},
        KeyCase{{"AltPageDown"}, {.name = Name::PageDown, .alt = true}, false},
        KeyCase{{"CtrlC"}, {.name = Name::C, .control = true}, true},
        KeyCase{{"CtrlInsert"}, {.name = Name::Insert, .control = true}, true},
        KeyCase{{"C"}, {.name = Name::C}, false},
        KeyCase{{"ShiftInsert"}, {.name = Name::Insert, .shift = true}, false},
        KeyCase{{"CtrlShiftC"}, {.name = Name::C, .shift = true, .control = true}, false},
        KeyCase{{"CtrlAltC"}, {.name = Name::C, .control = true, .alt = true}, false},
        KeyCase{{"LogoC"}, {.name = Name::C, .meta = true}, false},
        KeyCase{{"CtrlOther"}, {.name = Name::Other, .control = true}, false},
        KeyCase{{"EnterInAField"}, {.name = Name::Enter}, false},
        KeyCase{{"NarrowEnterInAField"}, {.name = Name::Enter}, true, "Cell_1", kNarrow},
        KeyCase{{"NarrowEnterInABox"}, {.name = Name::Enter}, true, "B", kNarrow},
        KeyCase{{"NarrowEnterOnAButton"}, {.name = Name::Enter}, false, "Go", kNarrow},
        KeyCase{
            {"NarrowShiftEnter"}, {.name = Name::Enter, .shift = true}, false, "Cell_1", kNarrow},
        KeyCase{
            {"NarrowCtrlEnter"}, {.name = Name::Enter, .control = true}, false, "Cell_1", kNarrow},
        KeyCase{{"NarrowTab"}, {.name = Name::Tab}, true, "Cell_1", kNarrow}),
    ws::RowName());

}  // namespace
