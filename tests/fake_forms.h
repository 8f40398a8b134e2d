// SPDX-License-Identifier: MIT
// A forms layer without a toolkit, for testing the window's behaviour: it keeps what the
// window made and wrote of every control, and lets a test act as the user would (type into a
// field, click a button, press Tab, turn the wheel over the course table, close the frame),
// delivering the events a toolkit would, in the order it would: the focus-out of the field that
// had the focus before the click of the button that takes it. Its course table is the shared
// one; this layer supplies the scrolling view and the native controls of the rows in view, as
// a toolkit does.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "course_table.h"
#include "forms_runtime.h"

namespace fake {

struct Message {
    std::string text;
    int style = 0;
    std::string title;
};

// One control as the window left it.
struct Control : forms::TextBox, forms::Label, forms::Button {
    std::string name;  // "Text2_3" for an element
    forms::Kind kind = forms::Kind::Label;
    forms::TwipsRect rect;
    std::optional<forms::FontSpec> font;
    std::string value;  // text or caption
    bool visible = true;
    bool enabled = true;
    bool readOnly = false;
    std::string accessibleName;
    const forms::TextBoxEvents* events = nullptr;  // text boxes outside the table
    const std::function<void()>* clicked = nullptr;
    class Form* form = nullptr;
    // A native control of the course table: what it reports, and its handle in the table.
    forms::NativeCell* cell = nullptr;
    forms::CellEvents cellEvents;

    bool takesFocus() const { return kind != forms::Kind::Label && visible && enabled; }

    const forms::TwipsRect& twips() const override { return rect; }
    void setTop(float top) override { rect.top = top; }
    void setVisible(bool shown) override;
    std::string text() const override { return value; }
    void setText(const std::string& text) override { value = text; }
    void setReadOnly(bool on) override { readOnly = on; }
    void setFocus() override;
    void setCaption(const std::string& caption) override { value = caption; }
    void setEnabled(bool on) override;
};

class Form : public forms::Form, private forms::TableView {
  public:
    explicit Form(const forms::FormSpec& settings);
    ~Form() override;

    // What the user does.
    void type(const std::string& name, const std::string& text);  // click into it, select all, type
    void keys(const std::string& text);  // typed into the field that has the focus, at its end
    void click(const std::string& name);
    void focus(const std::string& name);  // a click into a field
    void tab();
    void backTab();
    void closeBox();
    // Over the course table: wheel notches (positive: down), a page down or up, the scroll
    // bar dragged to a place.
    void wheel(int notches);
    void page(bool down);
    void dragScrollBar(float twips);

    // One notch of the wheel, and what a page is, in twips.
    static constexpr float kNotch = 3 * 20 * 15;
    float scrollTop() const override { return scrollTop_; }
    float viewHeight() const override { return settings_.table.height; }
    float contentHeight() const { return contentHeight_; }
    std::size_t rowCount() const { return rowCount_; }
    // Whether a control of the table stands (partly) in the view, where a click reaches it.
    bool inView(const Control& control) const;
    forms::CourseTable& table() { return *table_; }
    // The native controls of the table, bound to a row or spare.
    std::vector<const Control*> cells() const;

    Control& find(const std::string& name);
    bool has(const std::string& name) const;
    Control* focused() const { return focused_; }
    // The controls that take the focus, in focus order, the table's as far as they are in view.
    std::vector<std::string> focusOrder() const;
    std::vector<Message>& messages() { return messages_; }
    // Focus-outs and clicks as delivered: "LostFocus Text2_1", "Click Command4".
    std::vector<std::string>& log() { return log_; }
    bool closed() const { return closed_; }
    int rowChangesOpen() const { return rowChangesOpen_; }

    forms::Label& addLabel(const forms::ControlSpec& settings) override;
    forms::TextBox& addTextBox(const forms::ControlSpec& settings,
                               forms::TextBoxEvents events) override;
    forms::Button& addButton(const forms::ControlSpec& settings,
                             std::function<void()> clicked) override;
    forms::ControlArray<forms::Label>& addLabelArray(const forms::ControlSpec& settings) override;
    forms::ControlArray<forms::TextBox>& addTextBoxArray(const forms::ControlSpec& settings,
                                                         forms::TextBoxEvents events) override;
    void beginRowChanges() override;
    void endRowChanges() override;
    void messageBox(const std::string& text, int style, const std::string& title) override;
    void show() override {}
    void close() override { closed_ = true; }

    // The focus moves as a toolkit moves it; a text box that loses it to another control
    // reports its focus-out, and a native control of the table reports taking it.
    void moveFocus(Control* to);
    // A focused control that is hidden or disabled passes the focus on as Tab would: once the
    // handler that did it has returned, so that the focus lands on what the handler enabled.
    void passFocusOn(Control& from);

  private:
    class Cell;
    Control& make(const forms::ControlSpec& settings, const std::string& name);
    forms::CourseTable& ensureTable();
    void tabFrom(Control* from, bool backwards);
    bool takesTab(const Control& control) const { return control.takesFocus(); }

    std::unique_ptr<forms::NativeCell> makeCell(const forms::ControlSpec& column,
                                                forms::CellEvents events) override;
    void setContentHeight(float twips) override { contentHeight_ = twips; }
    void scrollTo(float twips) override;
    void setRowCount(std::size_t rows) override { rowCount_ = rows; }

    forms::FormSpec settings_;
    std::deque<Control> controls_;
    // Singles in the order added; the table's rows stand before the tableAt_-th of them.
    std::vector<Control*> singles_;
    std::size_t tableAt_ = SIZE_MAX;
    std::unique_ptr<forms::CourseTable> table_;
    float scrollTop_ = 0;
    float contentHeight_ = 0;
    std::size_t rowCount_ = 0;
    std::deque<forms::TextBoxEvents> textBoxEvents_;
    std::deque<std::function<void()>> clicks_;
    Control* focused_ = nullptr;
    Control* orphanedFocus_ = nullptr;  // hidden or disabled while a handler runs
    int handlers_ = 0;
    std::vector<Message> messages_;
    std::vector<std::string> log_;
    bool closed_ = false;
    bool destroying_ = false;
    int rowChangesOpen_ = 0;
};

}  // namespace fake
