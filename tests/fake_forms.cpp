// SPDX-License-Identifier: MIT
#include "fake_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace fake {

void Control::setVisible(bool shown) {
    visible = shown;
    if (!shown) {
        form->passFocusOn(*this);
    }
}

void Control::setEnabled(bool on) {
    enabled = on;
    if (!on) {
        form->passFocusOn(*this);
    }
}

void Control::setFocus() {
    form->moveFocus(this);
}

// A native control of the course table, as a toolkit would make one: a control of the form
// that the table names, fills and places.
class Form::Cell final : public forms::NativeCell {
  public:
    explicit Cell(Control& control) : control_(control) { control_.cell = this; }
    ~Cell() override {
        control_.cell = nullptr;
        control_.name.clear();  // gone: no test finds it again
        control_.visible = false;
    }
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    void setText(const std::string& text) override { control_.value = text; }
    void setTop(float top) override { control_.rect.top = top; }
    void setShown(bool shown) override { control_.setVisible(shown); }
    void setReadOnly(bool readOnly) override { control_.readOnly = readOnly; }
    void setNames(const std::string& objectName, const std::string& accessibleName) override {
        control_.name = objectName;
        control_.accessibleName = accessibleName;
    }
    void setFocus(FocusBy) override { control_.form->moveFocus(&control_); }

  private:
    Control& control_;
};

Form::Form(const forms::FormSpec& settings) : settings_(settings) {}

Form::~Form() {
    destroying_ = true;
    if (table_ != nullptr) {
        table_->detach();
    }
    table_.reset();
}

Control& Form::make(const forms::ControlSpec& settings, const std::string& name) {
    Control& control = controls_.emplace_back();
    control.name = name;
    control.kind = settings.kind;
    control.rect = settings.rect;
    control.font = settings.font;
    control.value = settings.text;
    control.visible = !settings.hidden;
    control.enabled = !settings.disabled;
    control.readOnly = settings.readOnly;
    control.accessibleName = settings.accessibleName != nullptr ? settings.accessibleName : "";
    control.form = this;
    return control;
}

forms::CourseTable& Form::ensureTable() {
    if (table_ == nullptr) {
        forms::TableView& view = *this;
        table_ = std::make_unique<forms::CourseTable>(view, settings_.table);
        tableAt_ = singles_.size();
    }
    return *table_;
}

std::unique_ptr<forms::NativeCell> Form::makeCell(const forms::ControlSpec& column,
                                                  forms::CellEvents events) {
    Control& control = make(column, "");
    control.cellEvents = std::move(events);
    return std::make_unique<Cell>(control);
}

void Form::scrollTo(float twips) {
    const float top = std::clamp(twips, 0.0f, std::max(0.0f, contentHeight_ - viewHeight()));
    if (top != scrollTop_) {
        scrollTop_ = top;
        table_->scrolled();
    }
}

forms::Label& Form::addLabel(const forms::ControlSpec& settings) {
    Control& control = make(settings, settings.name);
    singles_.push_back(&control);
    return control;
}

forms::TextBox& Form::addTextBox(const forms::ControlSpec& settings, forms::TextBoxEvents events) {
    Control& control = make(settings, settings.name);
    control.events = &textBoxEvents_.emplace_back(std::move(events));
    singles_.push_back(&control);
    return control;
}

forms::Button& Form::addButton(const forms::ControlSpec& settings, std::function<void()> clicked) {
    Control& control = make(settings, settings.name);
    control.clicked = &clicks_.emplace_back(std::move(clicked));
    singles_.push_back(&control);
    return control;
}

forms::ControlArray<forms::Label>& Form::addLabelArray(const forms::ControlSpec& settings) {
    return ensureTable().addLabelColumn(settings);
}

forms::ControlArray<forms::TextBox>& Form::addTextBoxArray(const forms::ControlSpec& settings,
                                                           forms::TextBoxEvents events) {
    return ensureTable().addTextBoxColumn(settings, std::move(events));
}

void Form::beginRowChanges() {
    ++rowChangesOpen_;
    ensureTable().beginRowChanges();
}

void Form::endRowChanges() {
    --rowChangesOpen_;
    ensureTable().endRowChanges();
}

void Form::messageBox(const std::string& text, int style, const std::string& title) {
    // Modal: the box takes the focus from the window, not from a control, and gives it back.
    messages_.push_back({text, style, title});
}

bool Form::inView(const Control& control) const {
    const float top = settings_.table.top + scrollTop_;
    return control.rect.top + control.rect.height > top && control.rect.top < top + viewHeight();
}

std::vector<const Control*> Form::cells() const {
    std::vector<const Control*> all;
    for (const Control& control : controls_) {
        if (control.cell != nullptr) {
            all.push_back(&control);
        }
    }
    return all;
}

std::vector<std::string> Form::focusOrder() const {
    const std::vector<const Control*> all = cells();
    std::vector<const Control*> rows;
    std::copy_if(all.begin(), all.end(), std::back_inserter(rows),
                 [this](const Control* cell) { return cell->takesFocus() && inView(*cell); });
    std::sort(rows.begin(), rows.end(), [](const Control* a, const Control* b) {
        return std::tie(a->rect.top, a->rect.left) < std::tie(b->rect.top, b->rect.left);
    });
    std::vector<std::string> names;
    for (std::size_t i = 0; i <= singles_.size(); ++i) {
        if (i == tableAt_) {
            std::transform(rows.begin(), rows.end(), std::back_inserter(names),
                           [](const Control* cell) { return cell->name; });
        }
        if (i < singles_.size() && singles_[i]->takesFocus()) {
            names.push_back(singles_[i]->name);
        }
    }
    return names;
}

bool Form::has(const std::string& name) const {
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
    Control* from = focused_;
    if (from == to) {
        return;
    }
    focused_ = to;
    if (from != nullptr && from->kind == forms::Kind::TextBox && !destroying_) {
        log_.push_back("LostFocus " + from->name);
        if (from->cell != nullptr) {
            if (from->cellEvents.lostFocus) {
                from->cellEvents.lostFocus();
            }
        } else if (from->events->lostFocus) {
            from->events->lostFocus(0);
        }
    }
    if (to != nullptr && focused_ == to && to->cell != nullptr && to->cellEvents.focused) {
        to->cellEvents.focused();
    }
}

// The focus order is a ring: the controls outside the table in the order they were added,
// with the table's fields, row by row, in the table's place.
void Form::tabFrom(Control* from, bool backwards) {
    const bool inTable = from != nullptr && from->cell != nullptr;
    std::optional<std::size_t> at;
    if (const auto found = std::find(singles_.begin(), singles_.end(), from);
        found != singles_.end()) {
        at = static_cast<std::size_t>(found - singles_.begin());
    }
    const bool moved = forms::tabThroughForm(singles_.size(), tableAt_, at, inTable, backwards,
                                             table_.get(), [&](std::size_t single) {
                                                 Control* next = singles_[single];
                                                 if (!takesTab(*next)) {
                                                     return false;
                                                 }
                                                 moveFocus(next);
                                                 return true;
                                             });
    if (!moved && focused_ == from) {
        focused_ = nullptr;
    }
}

void Form::passFocusOn(Control& from) {
    if (focused_ != &from || destroying_) {
        return;
    }
    if (handlers_ > 0) {
        orphanedFocus_ = &from;
    } else {
        tabFrom(&from, false);
    }
}

void Form::focus(const std::string& name) {
    Control& control = find(name);
    EXPECT_TRUE(control.takesFocus()) << name << " cannot take the focus";
    if (control.cell != nullptr) {
        EXPECT_TRUE(inView(control)) << name << " is scrolled out of view";
    }
    moveFocus(&control);
}

void Form::type(const std::string& name, const std::string& text) {
    focus(name);
    Control& control = find(name);
    EXPECT_EQ(control.kind, forms::Kind::TextBox) << name;
    EXPECT_FALSE(control.readOnly) << name << " is read-only";
    if (control.readOnly || control.value == text) {
        return;
    }
    control.value = text;
    if (control.cell != nullptr) {
        if (control.cellEvents.changed) {
            control.cellEvents.changed(text);
        }
    } else if (control.events->changed) {
        control.events->changed(0, text);
    }
}

void Form::keys(const std::string& text) {
    Control* control = focused_;
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->kind, forms::Kind::TextBox) << control->name;
    ASSERT_FALSE(control->readOnly) << control->name << " is read-only";
    control->value += text;
    if (control->cell != nullptr) {
        if (control->cellEvents.changed) {
            control->cellEvents.changed(control->value);
        }
    } else if (control->events->changed) {
        control->events->changed(0, control->value);
    }
}

void Form::click(const std::string& name) {
    Control& control = find(name);
    ASSERT_EQ(control.kind, forms::Kind::Button) << name;
    ASSERT_TRUE(control.takesFocus()) << name << " cannot be clicked";
    moveFocus(&control);
    log_.push_back("Click " + name);
    if (*control.clicked) {
        ++handlers_;
        (*control.clicked)();
        --handlers_;
    }
    Control* orphan = std::exchange(orphanedFocus_, nullptr);
    if (orphan != nullptr && focused_ == orphan && !orphan->takesFocus()) {
        tabFrom(orphan, false);
    }
}

void Form::tab() {
    tabFrom(focused_, false);
}

void Form::backTab() {
    tabFrom(focused_, true);
}

void Form::closeBox() {
    close();
}

void Form::wheel(int notches) {
    scrollTo(scrollTop_ + kNotch * static_cast<float>(notches));
}

void Form::page(bool down) {
    scrollTo(scrollTop_ + (down ? viewHeight() : -viewHeight()));
}

void Form::dragScrollBar(float twips) {
    scrollTo(twips);
}

}  // namespace fake
