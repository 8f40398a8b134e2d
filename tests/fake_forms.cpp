#include "fake_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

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

template <typename Base>
class Form::Array final : public forms::ControlArray<Base> {
  public:
    Array(Form& form, const forms::ControlSpec& spec, const forms::TextBoxEvents* events)
        : form_(form), spec_(spec), events_(events) {
        adopt(form.make(spec, forms::elementName(spec.name, 0)));
    }

    std::size_t count() const override { return elements_.size(); }
    Base& operator[](std::size_t index) override { return *elements_.at(index); }

    Base& load() override {
        const Control& first = *elements_.front();
        Control& control = form_.make(spec_, forms::elementName(spec_.name, elements_.size()));
        control.rect = first.rect;
        control.font = first.font;
        control.readOnly = first.readOnly;
        control.value = first.value;
        control.visible = false;
        adopt(control);
        return control;
    }

    void unloadLast() override {
        if (elements_.size() > 1) {
            Control* last = elements_.back();
            if (form_.focused_ == last) {
                form_.focused_ = nullptr;  // a destroyed control reports nothing
            }
            last->name.clear();  // gone: no test finds it again
            elements_.pop_back();
        }
    }

    std::vector<Control*> elements_;

  private:
    void adopt(Control& control) {
        control.index = elements_.size();
        control.events = events_;
        if (spec_.accessibleName != nullptr) {
            control.accessibleName =
                forms::elementAccessibleName(spec_.accessibleName, control.index);
        }
        elements_.push_back(&control);
    }

    Form& form_;
    forms::ControlSpec spec_;
    const forms::TextBoxEvents* events_;
};

Form::Form() = default;

Form::~Form() {
    destroying_ = true;
}

Control& Form::make(const forms::ControlSpec& spec, const std::string& name) {
    Control& control = controls_.emplace_back();
    control.name = name;
    control.kind = spec.kind;
    control.rect = spec.rect;
    control.font = spec.font;
    control.value = spec.text;
    control.visible = !spec.hidden;
    control.enabled = !spec.disabled;
    control.readOnly = spec.readOnly;
    control.accessibleName = spec.accessibleName != nullptr ? spec.accessibleName : "";
    control.form = this;
    return control;
}

forms::Label& Form::addLabel(const forms::ControlSpec& spec) {
    Control& control = make(spec, spec.name);
    singles_.push_back(&control);
    return control;
}

forms::TextBox& Form::addTextBox(const forms::ControlSpec& spec, forms::TextBoxEvents events) {
    Control& control = make(spec, spec.name);
    control.events = &textBoxEvents_.emplace_back(std::move(events));
    singles_.push_back(&control);
    return control;
}

forms::Button& Form::addButton(const forms::ControlSpec& spec, std::function<void()> clicked) {
    Control& control = make(spec, spec.name);
    control.clicked = &clicks_.emplace_back(std::move(clicked));
    singles_.push_back(&control);
    return control;
}

forms::ControlArray<forms::Label>& Form::addLabelArray(const forms::ControlSpec& spec) {
    if (columns_.empty()) {
        tableAt_ = singles_.size();
    }
    auto& array =
        *labelArrays_.emplace_back(std::make_unique<Array<forms::Label>>(*this, spec, nullptr));
    columns_.push_back(&array.elements_);
    return array;
}

forms::ControlArray<forms::TextBox>& Form::addTextBoxArray(const forms::ControlSpec& spec,
                                                           forms::TextBoxEvents events) {
    if (columns_.empty()) {
        tableAt_ = singles_.size();
    }
    const forms::TextBoxEvents* reported = &textBoxEvents_.emplace_back(std::move(events));
    auto& array = *textBoxArrays_.emplace_back(
        std::make_unique<Array<forms::TextBox>>(*this, spec, reported));
    columns_.push_back(&array.elements_);
    return array;
}

void Form::messageBox(const std::string& text, int style, const std::string& title) {
    // Modal: the box takes the focus from the window, not from a control, and gives it back.
    messages_.push_back({text, style, title});
}

std::vector<Control*> Form::inFocusOrder() const {
    std::vector<Control*> all;
    for (std::size_t i = 0; i <= singles_.size(); ++i) {
        if (i == tableAt_ && !columns_.empty()) {
            for (std::size_t row = 0; row < columns_.front()->size(); ++row) {
                std::transform(
                    columns_.begin(), columns_.end(), std::back_inserter(all),
                    [row](const std::vector<Control*>* column) { return (*column)[row]; });
            }
        }
        if (i < singles_.size()) {
            all.push_back(singles_[i]);
        }
    }
    return all;
}

std::vector<std::string> Form::focusOrder() const {
    std::vector<std::string> names;
    for (const Control* control : inFocusOrder()) {
        if (control->takesFocus()) {
            names.push_back(control->name);
        }
    }
    return names;
}

bool Form::has(const std::string& name) const {
    return std::any_of(controls_.begin(), controls_.end(),
                       [&](const Control& c) { return c.name == name; });
}

Control& Form::find(const std::string& name) {
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [&](const Control& c) { return c.name == name; });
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
        if (from->events->lostFocus) {
            from->events->lostFocus(from->index);
        }
    }
}

void Form::passFocusOn(Control& from) {
    if (focused_ != &from) {
        return;
    }
    // The next control in focus order after the one that can no longer hold it.
    const std::vector<Control*> all = inFocusOrder();
    const auto at = std::find(all.begin(), all.end(), &from);
    for (std::size_t step = 1; step <= all.size(); ++step) {
        Control* next = all[(static_cast<std::size_t>(at - all.begin()) + step) % all.size()];
        if (next->takesFocus()) {
            moveFocus(next);
            return;
        }
    }
    focused_ = nullptr;
}

void Form::focus(const std::string& name) {
    Control& control = find(name);
    EXPECT_TRUE(control.takesFocus()) << name << " cannot take the focus";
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
    if (control.events->changed) {
        control.events->changed(control.index, text);
    }
}

void Form::click(const std::string& name) {
    Control& control = find(name);
    ASSERT_EQ(control.kind, forms::Kind::Button) << name;
    ASSERT_TRUE(control.takesFocus()) << name << " cannot be clicked";
    moveFocus(&control);
    log_.push_back("Click " + name);
    if (*control.clicked) {
        (*control.clicked)();
    }
}

void Form::tab() {
    const std::vector<std::string> order = focusOrder();
    ASSERT_FALSE(order.empty());
    auto at =
        focused_ == nullptr ? order.end() : std::find(order.begin(), order.end(), focused_->name);
    const std::string& next =
        (at == order.end() || at + 1 == order.end()) ? order.front() : *(at + 1);
    moveFocus(&find(next));
}

void Form::closeBox() {
    close();
}

}  // namespace fake
