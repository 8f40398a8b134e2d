// SPDX-License-Identifier: MIT
#include "test_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace test_backend {

// A native control as a toolkit would make one: a record of what the core wrote to it.
class NativeForm::Native final : public forms::NativeControl {
  public:
    // `height_` keeps the height the settings gave, since `setFingerPlace` overwrites the one in
    // the record and `setTop` has to bring it back.
    Native(NativeForm& form, Control& control, bool inTable)
        : form_(form), control_(control), height_(control.rect.height) {
        if (inTable) {
            control_.cell = this;
        }
    }
    // A destroyed control reports nothing, and the focus it had goes on to the next control
    // that takes it, which reports it, as a toolkit may move it of itself.
    ~Native() override {
        // The record itself stays in `controls_`, so pointers to it remain valid. Its events and
        // visibility must go before the focus moves: `nextTakingFocus` starts its search at this
        // very control and would otherwise hand the focus straight back to it.
        std::erase(form_.cellOrder_, &control_);
        control_.cell = nullptr;
        control_.events = nullptr;
        control_.name.clear();  // gone: no test finds it again
        control_.visible = false;
        if (form_.focused_ == &control_) {
            // Emptied first, so that `moveFocus` finds no control losing the focus and logs no
            // "LostFocus" for one that is gone.
            form_.focused_ = nullptr;
            form_.moveFocus(form_.nextTakingFocus(control_));
        }
    }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    // The selection goes with any write.
    void setText(const std::string& text) override {
        control_.selection.clear();
        control_.value = text;
    }
    // Its own height, which the arrangement for fingers may have changed.
    void setTop(float top) override {
        control_.rect.top = top;
        control_.rect.height = height_;
    }
    void setFingerPlace(float top, float height) override {
        control_.rect.top = top;
        control_.rect.height = height;
    }
    void setShown(bool shown) override { control_.visible = shown; }
    void setEnabled(bool enabled) override { control_.enabled = enabled; }
    void setReadOnly(bool readOnly) override { control_.readOnly = readOnly; }
    void setNumeric(bool numeric) override { control_.numeric = numeric; }
    void setNames(std::optional<std::size_t> row, const std::string& objectName,
                  const std::string& accessibleName) override {
        control_.row = row;
        control_.name = objectName;
        control_.accessibleName = accessibleName;
    }
    void setDescription(const std::string& description) override {
        control_.description = description;
    }
    void setToolTip(const std::string& text) override { control_.toolTip = text; }
    // By Tab a text box's text comes selected, as the toolkits select it.
    void setFocus(FocusBy how) override {
        // The selection is set before the focus moves, so it already stands when the control's
        // `focused` event runs. A focus given by the program leaves the selection as it was.
        if (how != FocusBy::Program && control_.kind == forms::Kind::TextBox) {
            control_.selection = control_.value;
        }
        form_.moveFocus(&control_);
    }
    bool canTakeFocus() const override { return control_.takesFocus(); }
    std::string selectedText() const override { return control_.selection; }
    void clearSelection() override { control_.selection.clear(); }
    Control& control() const { return control_; }

  private:
    NativeForm& form_;
    Control& control_;
    float height_;
};

NativeForm::NativeForm(const forms::FormSpec& settings) : settings_(settings) {}

NativeForm::~NativeForm() = default;

std::unique_ptr<forms::Form> makeForm(const forms::FormSpec& settings, NativeForm*& native) {
    // The pointer is taken before the move, which leaves `made` empty. `native` owns nothing and
    // is good only as long as the form it points to lives.
    auto made = std::make_unique<NativeForm>(settings);
    native = made.get();
    return forms::makeForm(settings, std::move(made));
}

Control& NativeForm::make(const forms::ControlSpec& settings, const std::string& name,
                          const forms::NativeEvents& events) {
    // `controls_` is a deque because adding at its end leaves references to earlier elements
    // valid: `Native`, `formControls_`, `cellOrder_` and `focused_` all hold on to records by
    // address.
    Control& control = controls_.emplace_back();
    control.name = name;
    control.kind = settings.kind;
    control.rect = settings.rect;
    control.font = settings.font;
    control.value = settings.text;
    control.visible = !settings.hidden;
    control.enabled = !settings.disabled;
    control.readOnly = settings.readOnly;
    control.numeric = settings.numeric;
    control.selectable = settings.selectable;
    // A null pointer must not reach std::string, so a missing name becomes an empty one.
    control.accessibleName = settings.accessibleName != nullptr ? settings.accessibleName : "";
    control.header = settings.header != nullptr ? settings.header : "";
    control.status = settings.status;
    // Only the address is kept, so the events must outlive the control; the destructor of `Native`
    // sets it back to null.
    control.events = &events;
    return control;
}

std::unique_ptr<forms::NativeControl> NativeForm::makeControl(const forms::ControlSpec& settings,
                                                              std::size_t,
                                                              const forms::NativeEvents& events) {
    Control& control = make(settings, settings.name, events);
    formControls_.push_back(&control);
    return std::make_unique<Native>(*this, control, false);
}

forms::TableView& NativeForm::makeTableView() {
    // The table's place in the focus order is the number of controls made before it, so the moment
    // of this call matters: after three controls it is 3, and the rows come ahead of
    // `formControls_[3]`.
    tableAt_ = formControls_.size();
    return *this;
}

std::unique_ptr<forms::NativeControl> NativeForm::makeCell(const forms::ControlSpec& column,
                                                           std::size_t,
                                                           const forms::NativeEvents& events) {
    // A cell starts without a name and hidden. `find` and `has` pass over empty names, so no test
    // reaches it until `setNames` has given it one.
    Control& control = make(column, "", events);
    control.visible = false;
    cellOrder_.push_back(&control);
    return std::make_unique<Native>(*this, control, true);
}

// Moves are applied one after another, each to the order the one before left. From A B C, "C after
// none" gives C A B, and then "B after C" gives C B A.
void NativeForm::moveCells(std::span<const CellMove> moves) {
    for (const CellMove& move : moves) {
        Control* const cell = &static_cast<Native*>(move.cell)->control();
        // Taken out before the new position is looked up, as erasing shifts the elements behind it
        // and invalidates iterators to them. `move.after` has to be another cell already in the
        // order, since the insertion point is one past it.
        std::erase(cellOrder_, cell);
        const auto at = move.after == nullptr
                            ? cellOrder_.begin()
                            : std::find(cellOrder_.begin(), cellOrder_.end(),
                                        &static_cast<Native*>(move.after)->control()) +
                                  1;
        cellOrder_.insert(at, cell);
    }
}

void NativeForm::scrollTo(float twips) {
    // The inner max keeps the upper bound from going below 0 when the content is shorter than the
    // view, as std::clamp needs ordered bounds.
    const float top = std::clamp(twips, 0.0f, std::max(0.0f, contentHeight_ - viewHeight()));
    if (top != scrollTop_) {
        // Stored before the table is told, because it reads the position back through
        // `scrollTop()`. A scroll that ends where it began is not reported.
        scrollTop_ = top;
        table().scrolled();
    }
}

float NativeForm::grownHeight(const std::string& text) const {
    // Rounds up: 25 bytes give (25 + 9) / 10 = 3 lines, so 720 twips; 10 bytes give one line, and
    // an empty text none.
    const std::size_t lines = (text.size() + kLineBytes - 1) / kLineBytes;  // a part is a line
    return kLine * static_cast<float>(lines);
}

void NativeForm::beginRowChanges() {
    EXPECT_NE(tableAt_, SIZE_MAX) << "row changes on a form without a table";
    ++rowChangesOpen_;
}

void NativeForm::endRowChanges() {
    EXPECT_GT(rowChangesOpen_, 0) << "row changes ended that never began";
    --rowChangesOpen_;
}

// The box takes the focus, which no control of the form reports losing.
void NativeForm::showMessageBox(const std::string& text, forms::MessageBoxStyle style,
                                const std::string& title) {
    EXPECT_FALSE(messageOpen_) << "a message box over a message box";
    messages_.push_back({text, style, title});
    messageOpen_ = true;
    // Set directly and not through `moveFocus`, which would log a "LostFocus" for the field.
    focused_ = nullptr;
}

void NativeForm::closeMessage() {
    ASSERT_TRUE(messageOpen_) << "no message box to close";
    // Cleared before the core hears of it, so that a box opened in answer does not count as one
    // over another.
    messageOpen_ = false;
    host().messageBoxClosed();
}

void NativeForm::expectNoMessage() const {
    EXPECT_FALSE(messageOpen_) << "the message box is open: nothing else takes the user's input";
}

bool NativeForm::inView(const Control& control) const {
    // Cells keep their place in the unscrolled table, so the view is moved down to them. With the
    // table at 1000 and scrolled by 300, the view begins at 1300; a cell from 1000 to 1300 only
    // touches that edge and is out of view.
    const float top = settings_.table.top + scrollTop_;
    return control.rect.top + control.rect.height > top && control.rect.top < top + viewHeight();
}

std::vector<std::string> NativeForm::focusOrder() const {
    const std::vector<const Control*> all = cells();
    std::vector<const Control*> rows;
    std::copy_if(all.begin(), all.end(), std::back_inserter(rows),
                 [this](const Control* cell) { return cell->takesFocus() && inView(*cell); });
    // Sorted by place, top before left, so the result goes row by row whatever the native order of
    // the cells.
    std::sort(rows.begin(), rows.end(), [](const Control* a, const Control* b) {
        return std::tie(a->rect.top, a->rect.left) < std::tie(b->rect.top, b->rect.left);
    });
    std::vector<std::string> names;
    // Runs one past the last control, so that a table made after all of them is still listed.
    // Without a table `tableAt_` is SIZE_MAX and never matches.
    for (std::size_t i = 0; i <= formControls_.size(); ++i) {
        if (i == tableAt_) {
            std::transform(rows.begin(), rows.end(), std::back_inserter(names),
                           [](const Control* cell) { return cell->name; });
        }
        if (i < formControls_.size() && formControls_[i]->takesFocus()) {
            names.push_back(formControls_[i]->name);
        }
    }
    return names;
}

bool NativeForm::has(const std::string& name) const {
    return !name.empty() && std::any_of(controls_.begin(), controls_.end(),
                                        [&](const Control& c) { return c.name == name; });
}

Control& NativeForm::find(const std::string& name) {
    const auto found = std::find_if(controls_.begin(), controls_.end(), [&](const Control& c) {
        return !name.empty() && c.name == name;
    });
    if (found == controls_.end()) {
        throw std::invalid_argument("no control named " + name);
    }
    return *found;
}

// The search begins with `after` itself and does not wrap round; null when nothing from there on
// takes the focus.
Control* NativeForm::nextTakingFocus(const Control& after) {
    auto at = std::find_if(controls_.begin(), controls_.end(),
                           [&](const Control& c) { return &c == &after; });
    const auto next = std::find_if(at, controls_.end(), [](const Control& c) {
        // A destroyed control has null events, which `moveFocus` would otherwise follow.
        return c.events != nullptr && c.takesFocus();
    });
    return next == controls_.end() ? nullptr : &*next;
}

void NativeForm::moveFocus(Control* to) {
    // `focused_` already names the new control when its `focused` event runs, so a handler that
    // asks for or moves the focus starts from the right place. The log entry for the field left
    // comes before that event.
    Control* from = std::exchange(focused_, to);
    if (from == to) {
        return;
    }
    if (from != nullptr && from->kind == forms::Kind::TextBox) {
        log_.push_back("LostFocus " + from->name);
    }
    if (to != nullptr && to->events->focused) {
        to->events->focused();
    }
}

// A click on a control other than a selectable label is first a press in the form.
void NativeForm::pressOn(const Control& control) {
    if (!(control.kind == forms::Kind::Label && control.selectable)) {
        host().pressed();
    }
}

void NativeForm::focus(const std::string& name) {
    expectNoMessage();
    Control& control = find(name);
    EXPECT_TRUE(control.takesFocus()) << name << " cannot take the focus";
    // Only cells of the table can be scrolled away, and a user cannot click what is out of view.
    if (control.cell != nullptr) {
        EXPECT_TRUE(inView(control)) << name << " is scrolled out of view";
    }
    // The press is reported while the focus is still where it was, as the mouse goes down before
    // the focus moves.
    pressOn(control);
    control.selection.clear();  // the click puts the caret where it was made
    moveFocus(&control);
}

void NativeForm::type(const std::string& name, const std::string& text) {
    focus(name);
    // Looked up again by name, since the events run by the click can give names to other native
    // controls.
    Control& control = find(name);
    EXPECT_EQ(control.kind, forms::Kind::TextBox) << name;
    EXPECT_FALSE(control.readOnly) << name << " is read-only";
    // Typing the text that is already there changes nothing, so no `changed` event follows, though
    // the click has still moved the focus.
    if (control.readOnly || control.value == text) {
        return;
    }
    // The new text is in place before `changed` runs, and is reported once as a whole, not letter
    // by letter.
    control.value = text;
    if (control.events->changed) {
        control.events->changed(text);
    }
}

void NativeForm::keys(const std::string& text) {
    expectNoMessage();
    Control* control = focused_;
    // A failed ASSERT leaves the function, so the lines below can rely on a control being there.
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->kind, forms::Kind::TextBox) << control->name;
    ASSERT_FALSE(control->readOnly) << control->name << " is read-only";
    control->value += text;
    if (control->events->changed) {
        control->events->changed(control->value);
    }
}

void NativeForm::click(const std::string& name) {
    expectNoMessage();
    Control& control = find(name);
    ASSERT_EQ(control.kind, forms::Kind::Button) << name;
    ASSERT_TRUE(control.takesFocus()) << name << " cannot be clicked";
    pressOn(control);
    // Like a toolkit whose buttons take no focus of themselves: the core gives it.
    if (control.events->clicked) {
        control.events->clicked();
    }
    log_.push_back("Click " + name);
}

bool NativeForm::press(const forms::KeyPress& key) {
    expectNoMessage();
    // The core alone decides what a key does. When it returns false nothing happens natively, so a
    // Tab it declines leaves the focus in place.
    return host().key(key);
}

void NativeForm::tab() {
    press({.name = forms::KeyPress::Name::Tab});
}

void NativeForm::backTab() {
    press({.name = forms::KeyPress::Name::Tab, .shift = true});
}

void NativeForm::pageKey(bool down) {
    press({.name = down ? forms::KeyPress::Name::PageDown : forms::KeyPress::Name::PageUp});
}

void NativeForm::select(const std::string& name) {
    Control& control = find(name);
    if (control.kind == forms::Kind::TextBox) {
        // A field that has the focus is not clicked again: that would report a press, and would
        // fail for a field scrolled out of view, which may keep the focus.
        if (focused_ != &control) {
            focus(name);
        }
    } else {
        expectNoMessage();
        ASSERT_TRUE(control.selectable) << name << " cannot be selected";
    }
    control.selection = control.value;
    // An empty text leaves nothing selected and so reports nothing. Selecting a label reports
    // nothing either, and moves no focus.
    if (control.kind == forms::Kind::TextBox && !control.selection.empty() &&
        control.events->selected) {
        control.events->selected();
    }
}

void NativeForm::pressBackground() {
    expectNoMessage();
    host().pressed();
}

void NativeForm::copyKey() {
    // The key goes to the core first; when it takes it, the clipboard is left to what the core
    // wrote. With nothing selected the old contents stay.
    if (!press({.name = forms::KeyPress::Name::C, .control = true}) && focused_ != nullptr &&
        !focused_->selection.empty()) {
        clipboard_ = focused_->selection;
    }
}

void NativeForm::closeBox() {
    close();
}

void NativeForm::wheel(int notches) {
    // A notch is 900 twips, so two from the top ask for 1800. `scrollTo` holds the result within
    // the content, and a notch up at the top does nothing.
    scrollTo(scrollTop_ + kNotch * static_cast<float>(notches));
}

void NativeForm::scrollBarPage(bool down) {
    scrollTo(scrollTop_ + (down ? viewHeight() : -viewHeight()));
}

void NativeForm::dragScrollBar(float twips) {
    scrollTo(twips);
}

}  // namespace test_backend
