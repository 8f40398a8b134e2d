// SPDX-License-Identifier: MIT
#include "form_core.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {
namespace {

// What a key is to the form. Next moves on as Tab does, for a screen's keyboard, which has no
// Tab: only from a text box, as Enter on a button presses it.
enum class FormKey { Tab, Backtab, PageUp, PageDown, Copy, Next };

// The form's keys, the modifiers each goes with, and the arrangement it is the form's in where
// it is not in every one. Alt and the logo key go with none of them, and every other
// combination (Ctrl+Tab, Shift+Page Down, Ctrl+Shift+C) is the toolkit's own, as Enter is in
// the form's own arrangement, where it presses nothing in a text box.
struct FormKeyEntry {
    KeyPress::Name name;
    bool shift;
    bool control;
    FormKey key;
    std::optional<Arrangement> only = std::nullopt;
};
constexpr FormKeyEntry kFormKeys[] = {
    {KeyPress::Name::Tab, false, false, FormKey::Tab},
    {KeyPress::Name::Tab, true, false, FormKey::Backtab},
    {KeyPress::Name::PageUp, false, false, FormKey::PageUp},
    {KeyPress::Name::PageDown, false, false, FormKey::PageDown},
    {KeyPress::Name::C, false, true, FormKey::Copy},
    {KeyPress::Name::Insert, false, true, FormKey::Copy},
    {KeyPress::Name::Enter, false, false, FormKey::Next, Arrangement::Narrow},
};

std::optional<FormKey> formKeyOf(const KeyPress& press, Arrangement arrangement) {
    if (press.alt || press.meta) {
        return std::nullopt;
    }
    const auto* const entry =
        std::find_if(std::begin(kFormKeys), std::end(kFormKeys), [&](const FormKeyEntry& e) {
            return e.name == press.name && e.shift == press.shift && e.control == press.control &&
                   e.only.value_or(arrangement) == arrangement;
        });
    if (entry == std::end(kFormKeys)) {
        return std::nullopt;
    }
    return entry->key;
}

// Tab (backwards: Shift+Tab) through a form's focus order, which is a ring: the form's
// controls outside the table (`formControls` of them) in the order they were added, with the
// table's fields, row by row, standing before the `tableAt`-th of them. The focus is on
// control `from` of them, or on a field of the table when `inTable`, or nowhere (then it goes
// to the first, or last, control). `focusFormControl(i)` gives control i the focus where it
// takes it and says whether it did. False when no control took the focus.
bool tabThroughForm(std::size_t formControls, std::size_t tableAt, std::optional<std::size_t> from,
                    bool inTable, bool backwards, RowTable* table,
                    const std::function<bool(std::size_t control)>& focusFormControl) {
    if (inTable && table != nullptr && table->tab(backwards)) {
        return true;
    }
    // Places in the ring: the controls outside the table, with one more place for the table.
    const std::size_t tablePlace =
        table != nullptr ? std::min(tableAt, formControls) : formControls + 1;
    const std::size_t size = formControls + (table != nullptr ? 1 : 0);
    if (size == 0) {
        return false;
    }
    std::size_t at = backwards ? 0 : size - 1;
    if (inTable && table != nullptr) {
        at = tablePlace;
    } else if (from && *from < formControls) {
        at = *from < tablePlace ? *from : *from + 1;
    }
    for (std::size_t step = 1; step <= size; ++step) {
        const std::size_t place = backwards ? (at + size - step) % size : (at + step) % size;
        if (place == tablePlace) {
            if (table->enter(backwards)) {
                return true;
            }
        } else if (focusFormControl(place < tablePlace ? place : place - 1)) {
            return true;
        }
    }
    return false;
}

class Core final : public Form, private NativeHost, private TableHost {
  public:
    Core(const FormSpec& settings, std::unique_ptr<NativeForm> native)
        : settings_(settings), native_(std::move(native)) {
        native_->attach(*this);
    }
    ~Core() override;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    Label& addLabel(const ControlSpec& settings) override { return add(settings, {}, {}); }
    TextBox& addTextBox(const ControlSpec& settings, TextBoxEvents events) override {
        return add(settings, std::move(events), {});
    }
    Button& addButton(const ControlSpec& settings, std::function<void()> clicked) override {
        return add(settings, {}, std::move(clicked));
    }
    ControlArray<Label>& addLabelArray(const ControlSpec& settings) override {
        return ensureTable().addLabelColumn(settings, nextOrder_++);
    }
    ControlArray<TextBox>& addTextBoxArray(const ControlSpec& settings,
                                           TextBoxEvents events) override;
    void beginRowChanges() override;
    void endRowChanges() override;
    void messageBox(const std::string& text, MessageBoxStyle style,
                    const std::string& title) override;
    std::string focusedControl() const override;
    bool focusControl(std::string_view name) override;
    float tableScroll() const override { return table_ != nullptr ? table_->scrollTop() : 0; }
    void scrollTable(float twips) override {
        if (table_ != nullptr) {
            table_->scrollTo(twips);
        }
    }
    void show() override;
    void close() override;

    NativeForm& native() const { return *native_; }
    RowTable* table() const { return table_.get(); }

  private:
    // A control outside the table: what the window wrote to it and gave it, and its native
    // control.
    struct FormControl final : TextBox, Label, Button {
        Core* core = nullptr;
        std::size_t index = 0;
        std::string name;
        Kind kind = Kind::Label;
        TwipsRect rect;
        bool selectable = false;
        bool elide = false;
        std::string value;
        TextBoxEvents events;
        std::function<void()> clicked;
        NativeEvents reports;
        std::unique_ptr<NativeControl> native;

        const TwipsRect& twips() const override { return rect; }
        void setTop(float top) override {
            rect.top = top;
            native->setTop(top);
        }
        void setVisible(bool shown) override {
            native->setShown(shown);
            if (!shown) {
                core->mayHaveLostTheFocus(index);
            }
        }
        std::string text() const override { return value; }
        // The same text written again changes nothing, and keeps a selection made in it.
        void setText(const std::string& text) override {
            if (text != value) {
                value = text;
                native->setText(text);
                if (elide) {
                    native->setToolTip(text);
                }
            }
        }
        void setReadOnly(bool readOnly) override { native->setReadOnly(readOnly); }
        void setNumeric(bool numeric) override { native->setNumeric(numeric); }
        void setFocus() override {
            core->giveFocus([c = core, i = index] {
                c->formControls_[i].native->setFocus(NativeControl::FocusBy::Program);
            });
        }
        void setCaption(const std::string& caption) override { setText(caption); }
        void setEnabled(bool enabled) override {
            native->setEnabled(enabled);
            if (!enabled) {
                core->mayHaveLostTheFocus(index);
            }
        }
    };

    // Where the focus is: on a control, by its index, in the table, or nowhere yet.
    static constexpr std::size_t kNowhere = SIZE_MAX;
    static constexpr std::size_t kInTable = SIZE_MAX - 1;

    FormControl& add(const ControlSpec& settings, TextBoxEvents events,
                     std::function<void()> clicked);
    RowTable& ensureTable();
    template <typename Handler>
    void run(Handler&& handler);

    void formControlFocused(std::size_t index);
    void formControlClicked(FormControl& control);
    void leaveFocus();
    void mayHaveLostTheFocus(std::size_t index);
    bool focusCanStay() const;
    void passFocusOn();
    bool tab(bool backwards);
    bool holdingFocus() const { return !shown_ || boxesOpen_ > 0; }
    void giveHeldFocus();
    NativeControl* focusedNative() const;
    // The table's fields are all text boxes.
    bool focusInTextBox() const {
        return focus_ == kInTable ||
               (focus_ < formControls_.size() && formControls_[focus_].kind == Kind::TextBox);
    }
    bool copyResult();
    void dropLabelSelections();

    // NativeHost
    bool key(const KeyPress& press) override;
    void pressed() override;
    void messageBoxClosed() override;
    void arranged(Arrangement arrangement) override {
        arrangement_ = arrangement;
        if (table_ != nullptr) {
            table_->arrange(arrangement == Arrangement::Narrow);
        }
    }
    // TableHost
    void focusEntering() override;
    void fieldSelected() override { dropLabelSelections(); }
    void focusedFieldHidden() override;
    void giveFocus(std::function<void()> give) override;

    FormSpec settings_;
    std::unique_ptr<NativeForm> native_;
    std::deque<FormControl> formControls_;  // in the order added, which is the focus order
    std::unique_ptr<RowTable> table_;
    std::size_t tableAt_ = SIZE_MAX;  // the table's rows stand before this control
    std::size_t nextOrder_ = 0;       // the next control's place, each array counted once
    std::size_t focus_ = kNowhere;
    int handlers_ = 0;
    int boxesOpen_ = 0;
    int rowChanges_ = 0;  // begun and not yet ended, also before the table is made
    bool shown_ = false;
    Arrangement arrangement_ = Arrangement::Own;
    // The focus the window gave, and the focus passed on, while the form is not yet shown or
    // the message box is open, in order.
    std::deque<std::function<void()>> heldFocus_;
    bool detached_ = false;  // closed
};

Core::~Core() {
    // Destroying the controls moves the focus and hides them, which reaches their events:
    // nothing may run by then. The table and its controls go first, so that in every toolkit
    // the table's view outlives them, then the others in the order they were added, whatever
    // order a deque is destroyed in; the native side, which holds the view, goes last.
    for (FormControl& control : formControls_) {
        control.reports = {};
        control.events = {};
        control.clicked = nullptr;
    }
    table_.reset();
    for (FormControl& control : formControls_) {
        control.native.reset();
    }
    formControls_.clear();
    native_.reset();
}

Core::FormControl& Core::add(const ControlSpec& settings, TextBoxEvents events,
                             std::function<void()> clicked) {
    FormControl& control = formControls_.emplace_back();
    control.core = this;
    control.index = formControls_.size() - 1;
    control.name = settings.name;
    control.kind = settings.kind;
    control.rect = settings.rect;
    control.selectable = settings.selectable;
    control.elide = settings.elide;
    control.value = settings.text;
    control.events = std::move(events);
    control.clicked = std::move(clicked);
    FormControl* const s = &control;
    control.reports = {.changed =
                           [this, s](const std::string& text) {
                               if (detached_) {
                                   return;
                               }
                               s->value = text;
                               run([s, &text] {
                                   if (s->events.changed) {
                                       s->events.changed(0, text);
                                   }
                               });
                           },
                       .focused =
                           [this, s] {
                               if (!detached_) {
                                   formControlFocused(s->index);
                               }
                           },
                       .clicked =
                           [this, s] {
                               if (!detached_) {
                                   formControlClicked(*s);
                               }
                           },
                       .selected =
                           [this] {
                               if (!detached_) {
                                   dropLabelSelections();
                               }
                           }};
    control.native = native_->makeControl(settings, nextOrder_++, control.reports);
    if (control.elide) {
        control.native->setToolTip(control.value);
    }
    return control;
}

RowTable& Core::ensureTable() {
    if (table_ == nullptr) {
        TableView& view = native_->makeTableView();
        TableHost& host = *this;
        table_ = std::make_unique<RowTable>(view, settings_.table, host, settings_.narrow);
        view.reportTo(table_.get());
        table_->arrange(arrangement_ == Arrangement::Narrow);
        tableAt_ = formControls_.size();
        // Rows changed from before the table was made come together with the rest.
        for (int open = 0; open < rowChanges_; ++open) {
            native_->beginRowChanges();
            table_->beginRowChanges();
        }
    }
    return *table_;
}

// The window's own handlers of a column run as any other handler.
ControlArray<TextBox>& Core::addTextBoxArray(const ControlSpec& settings, TextBoxEvents events) {
    auto shared = std::make_shared<TextBoxEvents>(std::move(events));
    TextBoxEvents counted;
    if (shared->changed) {
        counted.changed = [this, shared](std::size_t index, const std::string& text) {
            run([&] { shared->changed(index, text); });
        };
    }
    if (shared->lostFocus) {
        counted.lostFocus = [this, shared](std::size_t index) {
            run([&] { shared->lostFocus(index); });
        };
    }
    return ensureTable().addTextBoxColumn(settings, nextOrder_++, std::move(counted));
}

// A form may change rows before it has a table, or with none at all: the table made meanwhile
// joins the changes, and a form without one has nothing to hold back.
void Core::beginRowChanges() {
    ++rowChanges_;
    if (table_ != nullptr) {
        native_->beginRowChanges();
        table_->beginRowChanges();
    }
}

void Core::endRowChanges() {
    --rowChanges_;
    if (table_ != nullptr) {
        table_->endRowChanges();
        native_->endRowChanges();
    }
}

template <typename Handler>
void Core::run(Handler&& handler) {
    ++handlers_;
    handler();
    if (--handlers_ == 0 && !focusCanStay()) {
        passFocusOn();
    }
}

// ---- The focus ------------------------------------------------------------------------------

void Core::formControlFocused(std::size_t index) {
    if (focus_ == index) {
        return;  // given back: no news
    }
    leaveFocus();
    focus_ = index;
}

// A button takes the focus as the user clicks it, where the toolkit has not given it already:
// the focus-out of the control that had it, and its handler, come before the click's.
void Core::formControlClicked(FormControl& control) {
    if (focus_ != control.index) {
        control.native->setFocus(NativeControl::FocusBy::Program);
    }
    if (detached_) {
        return;  // closed by the focus-out's handler
    }
    run([&control] {
        if (control.clicked) {
            control.clicked();
        }
    });
}

void Core::focusEntering() {
    if (focus_ != kInTable) {
        leaveFocus();
        focus_ = kInTable;
    }
}

// The focus-out of the control that had the focus, which another control is taking.
void Core::leaveFocus() {
    const std::size_t from = std::exchange(focus_, kNowhere);
    if (from == kInTable) {
        table_->blur();
    } else if (from != kNowhere) {
        if (const auto& lostFocus = formControls_[from].events.lostFocus) {
            run([&] { lostFocus(0); });
        }
    }
}

bool Core::focusCanStay() const {
    if (focus_ == kNowhere) {
        return true;
    }
    if (focus_ == kInTable) {
        const auto field = table_->focused();
        return !field || table_->element(field->column, field->row).shown;
    }
    return formControls_[focus_].native->canTakeFocus();
}

void Core::mayHaveLostTheFocus(std::size_t index) {
    if (focus_ == index && handlers_ == 0) {
        passFocusOn();
    }
}

void Core::focusedFieldHidden() {
    if (handlers_ == 0) {
        passFocusOn();
    }
}

// A focused control that was hidden or disabled passes the focus on as Tab would.
void Core::passFocusOn() {
    giveFocus([this] {
        if (!focusCanStay()) {
            tab(false);
        }
    });
}

void Core::giveFocus(std::function<void()> give) {
    if (detached_) {
        return;
    }
    if (holdingFocus()) {
        heldFocus_.push_back(std::move(give));
    } else {
        give();
    }
}

// In order, each as long as nothing holds the focus again: one may open the message box.
void Core::giveHeldFocus() {
    while (!holdingFocus() && !detached_ && !heldFocus_.empty()) {
        const std::function<void()> give = std::move(heldFocus_.front());
        heldFocus_.pop_front();
        give();
    }
}

bool Core::tab(bool backwards) {
    const bool inTable = focus_ == kInTable;
    std::optional<std::size_t> from;
    if (!inTable && focus_ != kNowhere) {
        from = focus_;
    }
    return tabThroughForm(formControls_.size(), tableAt_, from, inTable, backwards, table_.get(),
                          [&](std::size_t control) {
                              NativeControl& next = *formControls_[control].native;
                              if (!next.canTakeFocus()) {
                                  return false;
                              }
                              next.setFocus(backwards ? NativeControl::FocusBy::Backtab
                                                      : NativeControl::FocusBy::Tab);
                              return true;
                          });
}

std::string Core::focusedControl() const {
    if (focus_ == kInTable) {
        return table_->focusedName();
    }
    return focus_ < formControls_.size() ? formControls_[focus_].name : std::string();
}

bool Core::focusControl(std::string_view name) {
    if (detached_) {
        return false;
    }
    for (FormControl& control : formControls_) {
        if (control.name == name) {
            if (!control.native->canTakeFocus()) {
                return false;
            }
            control.setFocus();
            return true;
        }
    }
    return table_ != nullptr && table_->focusNamed(name);
}

bool Core::key(const KeyPress& press) {
    const std::optional<FormKey> key = formKeyOf(press, arrangement_);
    if (detached_ || !key) {
        return false;
    }
    switch (*key) {
        case FormKey::Next:
            if (!focusInTextBox()) {
                return false;
            }
            [[fallthrough]];
        case FormKey::Tab:
        case FormKey::Backtab:
            giveFocus([this, back = *key == FormKey::Backtab] { tab(back); });
            return true;
        case FormKey::PageUp:
        case FormKey::PageDown:
            if (focus_ != kInTable) {
                return false;
            }
            giveFocus([this, down = *key == FormKey::PageDown] { table_->page(down); });
            return true;
        case FormKey::Copy:
            return copyResult();
    }
    return false;
}

// ---- Selections -------------------------------------------------------------------------------

NativeControl* Core::focusedNative() const {
    if (focus_ == kInTable) {
        return table_->focusedCell();
    }
    return focus_ < formControls_.size() ? formControls_[focus_].native.get() : nullptr;
}

// A label never takes the focus, so the keys that copy go to the focused control: they copy a
// label's selection made with the mouse while that control has no selection of its own. With
// nothing selected anywhere, on a button or with the focus on no control, they copy the whole
// result, as a calculator's do; in a text box they keep the box's own meaning, which copies
// nothing without a selection.
bool Core::copyResult() {
    if (const NativeControl* focused = focusedNative();
        focused != nullptr && !focused->selectedText().empty()) {
        return false;
    }
    for (const FormControl& control : formControls_) {
        if (control.selectable) {
            if (const std::string text = control.native->selectedText(); !text.empty()) {
                native_->copyToClipboard(text);
                return true;
            }
        }
    }
    if (focusInTextBox()) {
        return false;
    }
    const auto result = std::find_if(
        formControls_.begin(), formControls_.end(),
        [](const FormControl& control) { return control.selectable && !control.value.empty(); });
    if (result == formControls_.end()) {
        return false;
    }
    native_->copyToClipboard(result->value);
    return true;
}

// A label's selection lasts until the user clicks elsewhere in the form or selects in a field.
void Core::dropLabelSelections() {
    for (FormControl& control : formControls_) {
        if (control.selectable) {
            control.native->clearSelection();
        }
    }
}

void Core::pressed() {
    if (!detached_) {
        dropLabelSelections();
    }
}

// ---- The message box and closing --------------------------------------------------------------

void Core::messageBox(const std::string& text, MessageBoxStyle style, const std::string& title) {
    ++boxesOpen_;
    native_->showMessageBox(text, style, title);
}

// The box took the focus while it was open: the control that had it gets it back, and then
// the focus the window gave meanwhile goes where it said.
void Core::messageBoxClosed() {
    if (boxesOpen_ == 0 || --boxesOpen_ > 0 || detached_) {
        return;
    }
    if (NativeControl* const focused = focusedNative();
        focused != nullptr && focused->canTakeFocus()) {
        focused->setFocus(NativeControl::FocusBy::Program);
    }
    giveHeldFocus();
}

// The focus the window gave before, or else the first control in focus order that takes it.
void Core::show() {
    native_->show();
    shown_ = true;
    const bool given = !heldFocus_.empty();
    giveHeldFocus();
    if (!given && focus_ == kNowhere) {
        tab(false);
    }
}

// Unloaded at once: nothing the window gave runs from then on.
void Core::close() {
    detached_ = true;
    if (table_ != nullptr) {
        table_->detach();
    }
    native_->close();
}

}  // namespace

std::unique_ptr<Form> makeForm(const FormSpec& settings, std::unique_ptr<NativeForm> native) {
    return std::make_unique<Core>(settings, std::move(native));
}

NativeForm& nativeOf(Form& form) {
    return static_cast<Core&>(form).native();
}

RowTable* tableOf(Form& form) {
    return static_cast<Core&>(form).table();
}

}  // namespace forms
