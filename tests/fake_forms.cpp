// SPDX-License-Identifier: MIT
#include "fake_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace fake {

// A native control as a toolkit would make one: a record of what the core wrote to it.
class Form::Native final : public forms::NativeControl {
  public:
    // Only a table cell gets the back pointer, which focus() later uses to tell controls that can
    // scroll out of view from those that cannot.
    Native(Form& form, Control& control, bool inTable) : form_(form), control_(control) {
        if (inTable) {
            control_.cell = this;
        }
    }
    // Only the native side dies here. The Control record stays in controls_, so it is stripped of
    // all that would let a test or the form reach it as a live control.
    ~Native() override {
        // Cleared directly rather than through moveFocus, which would log a LostFocus for a text
        // box.
        if (form_.focused_ == &control_) {
            form_.focused_ = nullptr;  // a destroyed control reports nothing
        }
        std::erase(form_.cellOrder_, &control_);
        control_.cell = nullptr;
        control_.events = nullptr;
        control_.name.clear();  // gone: no test finds it again
        control_.visible = false;
    }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    // A text box's selection goes with any write, a label's with a change of its caption.
    void setText(const std::string& text) override {
        // Must compare before the new value is stored. Writing "A" over "A" keeps a label's
        // selection but drops a text box's.
        if (control_.kind == forms::Kind::TextBox || text != control_.value) {
            control_.selection.clear();
        }
        // A write by the core raises no changed event; only type() and keys(), which stand for the
        // user, do.
        control_.value = text;
    }
    void setTop(float top) override { control_.rect.top = top; }
    void setShown(bool shown) override { control_.visible = shown; }
    void setEnabled(bool enabled) override { control_.enabled = enabled; }
    void setReadOnly(bool readOnly) override { control_.readOnly = readOnly; }
    void setNumeric(bool numeric) override { control_.numeric = numeric; }
    void setNames(const std::string& objectName, const std::string& accessibleName) override {
        control_.name = objectName;
        control_.accessibleName = accessibleName;
    }
    // By Tab a text box's text comes selected, as the toolkits select it.
    void setFocus(FocusBy how) override {
        if (how != FocusBy::Program && control_.kind == forms::Kind::TextBox) {
            // Selected before the focus moves, so a focused handler already finds the text
            // selected.
            control_.selection = control_.value;
        }
        form_.moveFocus(&control_);
    }
    bool canTakeFocus() const override { return control_.takesFocus(); }
    std::string selectedText() const override { return control_.selection; }
    void clearSelection() override { control_.selection.clear(); }
    Control& control() const { return control_; }

  private:
    Form& form_;
    Control& control_;
};

Form::Form(const forms::FormSpec& settings) : settings_(settings) {}

Form::~Form() = default;

std::unique_ptr<forms::Form> makeForm(const forms::FormSpec& settings, Form*& native) {
    auto made = std::make_unique<Form>(settings);
    // The raw pointer must be taken before the move empties made. It owns nothing and is good only
    // as long as the form that was handed the object keeps it.
    native = made.get();
    return forms::makeForm(settings, std::move(made));
}

Control& Form::make(const forms::ControlSpec& settings, const std::string& name,
                    const forms::NativeEvents& events) {
    // The elements of controls_ must keep their addresses as it grows, because formControls_,
    // cellOrder_, focused_ and every Native point at them.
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
    // A std::string must not be made from a null pointer, so a missing accessible name becomes an
    // empty one.
    control.accessibleName = settings.accessibleName != nullptr ? settings.accessibleName : "";
    // Only the address is kept, so the events must outlive the control; the destructor of Native
    // resets it.
    control.events = &events;
    return control;
}

std::unique_ptr<forms::NativeControl> Form::makeControl(const forms::ControlSpec& settings,
                                                        std::size_t,
                                                        const forms::NativeEvents& events) {
    Control& control = make(settings, settings.name, events);
    // The order of creation is the order in which focusOrder lists the form's own controls.
    formControls_.push_back(&control);
    return std::make_unique<Native>(*this, control, false);
}

forms::TableView& Form::makeTableView() {
    // Remembers where the table falls among the form's controls: made after two of them, its cells
    // come third in focusOrder. The form is its own table view, hence the return of itself.
    tableAt_ = formControls_.size();
    return *this;
}

std::unique_ptr<forms::NativeControl> Form::makeCell(const forms::ControlSpec& column, std::size_t,
                                                     const forms::NativeEvents& events) {
    Control& control = make(column, "", events);
    // A cell starts hidden whatever its column says, and without a name, until the core calls
    // setShown and setNames.
    control.visible = false;
    cellOrder_.push_back(&control);
    return std::make_unique<Native>(*this, control, true);
}

// Moves apply one after another, so a later one may refer to a cell that an earlier one has just
// placed.
void Form::moveCells(std::span<const CellMove> moves) {
    for (const CellMove& move : moves) {
        Control* const cell = &static_cast<Native*>(move.cell)->control();
        // Taken out before the position is looked up, since erasing would invalidate it. With A B
        // C and A to go after C, B C is left and the result is B C A. The cell to go after must be
        // another one that is still in the order; null means the front.
        std::erase(cellOrder_, cell);
        const auto at = move.after == nullptr
                            ? cellOrder_.begin()
                            : std::find(cellOrder_.begin(), cellOrder_.end(),
                                        &static_cast<Native*>(move.after)->control()) +
                                  1;
        cellOrder_.insert(at, cell);
    }
}

void Form::scrollTo(float twips) {
    // The inner max keeps the upper bound from falling below zero when the content is shorter than
    // the view, as clamp needs its bounds in order. With content of 1000 and a view of 400, a
    // request for 700 stops at 600.
    const float top = std::clamp(twips, 0.0f, std::max(0.0f, contentHeight_ - viewHeight()));
    // A scroll that ends where it began is not reported. Otherwise the new position is stored
    // first, so the table reads it when told.
    if (top != scrollTop_) {
        scrollTop_ = top;
        table().scrolled();
    }
}

void Form::showMessageBox(const std::string& text, forms::MessageBoxStyle style,
                          const std::string& title) {
    EXPECT_FALSE(messageOpen_) << "a message box over a message box";
    messages_.push_back({text, style, title});
    messageOpen_ = true;
}

void Form::closeMessage() {
    ASSERT_TRUE(messageOpen_) << "no message box to close";
    // Cleared before any callback, so a handler that opens another box does not trip the check in
    // showMessageBox.
    messageOpen_ = false;
    // The box gives the focus back to the control that had it, as a toolkit's does.
    if (focused_ != nullptr && focused_->events->focused) {
        // Called directly because moveFocus does nothing when the focus stays on the same control.
        focused_->events->focused();
    }
    host().messageBoxClosed();
}

void Form::expectNoMessage() const {
    // This check does not stop the caller: the failure is recorded and the action still runs.
    EXPECT_FALSE(messageOpen_) << "the message box is open: nothing else takes the user's input";
}

bool Form::inView(const Control& control) const {
    const float top = settings_.table.top + scrollTop_;
    // A cell partly in view counts, one that only touches an edge does not. With the view from 150
    // to 350, a cell from 140 to 160 is in view and one from 130 to 150 is not.
    return control.rect.top + control.rect.height > top && control.rect.top < top + viewHeight();
}

std::vector<std::string> Form::focusOrder() const {
    const std::vector<const Control*> all = cells();
    std::vector<const Control*> rows;
    std::copy_if(all.begin(), all.end(), std::back_inserter(rows),
                 [this](const Control* cell) { return cell->takesFocus() && inView(*cell); });
    // Sorted by place, top and then left, so the result does not depend on cellOrder_ having been
    // kept in step by moveCells.
    std::sort(rows.begin(), rows.end(), [](const Control* a, const Control* b) {
        return std::tie(a->rect.top, a->rect.left) < std::tie(b->rect.top, b->rect.left);
    });
    std::vector<std::string> names;
    // Runs one step past the last control, so that a table made after all of them still gets its
    // turn.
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

bool Form::has(const std::string& name) const {
    // Destroyed controls and cells not yet named have an empty name, which must match nothing.
    return !name.empty() && std::any_of(controls_.begin(), controls_.end(),
                                        [&](const Control& c) { return c.name == name; });
}

Control& Form::find(const std::string& name) {
    const auto found = std::find_if(controls_.begin(), controls_.end(), [&](const Control& c) {
        return !name.empty() && c.name == name;
    });
    if (found == controls_.end()) {
        throw std::invalid_argument("no control named " + name);
    }
    return *found;
}

void Form::moveFocus(Control* to) {
    // The new focus is in place before the handler runs, so a handler that moves the focus again
    // starts from the right control.
    Control* from = std::exchange(focused_, to);
    if (from == to) {
        return;
    }
    // Only text boxes log the loss, and they do so before the new control hears that it has the
    // focus.
    if (from != nullptr && from->kind == forms::Kind::TextBox) {
        log_.push_back("LostFocus " + from->name);
    }
    if (to != nullptr && to->events->focused) {
        to->events->focused();
    }
}

// A click on a control other than a selectable label is first a press in the form.
void Form::press(const Control& control) {
    if (!(control.kind == forms::Kind::Label && control.selectable)) {
        host().pressed();
    }
}

void Form::focus(const std::string& name) {
    expectNoMessage();
    Control& control = find(name);
    EXPECT_TRUE(control.takesFocus()) << name << " cannot take the focus";
    if (control.cell != nullptr) {
        EXPECT_TRUE(inView(control)) << name << " is scrolled out of view";
    }
    // The order is that of a real click: the press reaches the form, the old selection goes, and
    // then the focus moves.
    press(control);
    control.selection.clear();  // the click puts the caret where it was made
    moveFocus(&control);
}

void Form::type(const std::string& name, const std::string& text) {
    // Focusing first means that a text box being left logs its LostFocus before this one changes.
    focus(name);
    Control& control = find(name);
    EXPECT_EQ(control.kind, forms::Kind::TextBox) << name;
    EXPECT_FALSE(control.readOnly) << name << " is read-only";
    // Typing the text already there raises no changed event, though the focus has moved.
    if (control.readOnly || control.value == text) {
        return;
    }
    // Stored before the event, so whatever the handler writes to the box is what remains.
    control.value = text;
    if (control.events->changed) {
        control.events->changed(text);
    }
}

// Appends to the focused box without a press or a focus move: "5" after "9" gives "95" and one
// changed event for the whole string.
void Form::keys(const std::string& text) {
    expectNoMessage();
    Control* control = focused_;
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->kind, forms::Kind::TextBox) << control->name;
    ASSERT_FALSE(control->readOnly) << control->name << " is read-only";
    control->value += text;
    if (control->events->changed) {
        control->events->changed(control->value);
    }
}

void Form::click(const std::string& name) {
    expectNoMessage();
    Control& control = find(name);
    ASSERT_EQ(control.kind, forms::Kind::Button) << name;
    ASSERT_TRUE(control.takesFocus()) << name << " cannot be clicked";
    press(control);
    // Comes before the click is logged and handled, so a text box being left puts its LostFocus
    // ahead of the Click in the log.
    moveFocus(&control);
    log_.push_back("Click " + name);
    if (control.events->clicked) {
        control.events->clicked();
    }
}

void Form::tab() {
    expectNoMessage();
    // The fake picks no target itself. It hands the key to the host, and the focus moves only if
    // setFocus is called on a control.
    host().key(forms::Key::Tab);
}

void Form::backTab() {
    expectNoMessage();
    host().key(forms::Key::Backtab);
}

void Form::pageKey(bool down) {
    expectNoMessage();
    host().key(down ? forms::Key::PageDown : forms::Key::PageUp);
}

void Form::select(const std::string& name) {
    Control& control = find(name);
    if (control.kind == forms::Kind::TextBox) {
        // A box that already has the focus is not clicked again, which would report another press
        // to the form.
        if (focused_ != &control) {
            focus(name);
        }
    } else {
        expectNoMessage();
        ASSERT_TRUE(control.selectable) << name << " cannot be selected";
    }
    // Set after focus(), which clears the selection. The event below is for text boxes with some
    // text; selecting a label raises none and leaves the focus where it was.
    control.selection = control.value;
    if (control.kind == forms::Kind::TextBox && !control.selection.empty() &&
        control.events->selected) {
        control.events->selected();
    }
}

void Form::pressBackground() {
    expectNoMessage();
    host().pressed();
}

void Form::copyKey() {
    expectNoMessage();
    // The host has the first say. Only if it declines does the focused control's selection go to
    // the clipboard, and an empty selection leaves the clipboard as it was.
    if (!host().key(forms::Key::Copy) && focused_ != nullptr && !focused_->selection.empty()) {
        clipboard_ = focused_->selection;
    }
}

void Form::closeBox() {
    close();
}

void Form::wheel(int notches) {
    // Positive notches scroll down and negative ones up; scrollTo stops both at the ends.
    scrollTo(scrollTop_ + kNotch * static_cast<float>(notches));
}

void Form::scrollBarPage(bool down) {
    // A page is one view height, cut short at the end: with content of 1000 and a view of 400,
    // paging down goes from 0 to 400 and then to 600.
    scrollTo(scrollTop_ + (down ? viewHeight() : -viewHeight()));
}

void Form::dragScrollBar(float twips) {
    scrollTo(twips);
}

}  // namespace fake
