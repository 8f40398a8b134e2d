// A forms layer without a toolkit, for testing the window's behaviour: it keeps what the
// window made and wrote of every control, and lets a test act as the user would (type into a
// field, click a button, press Tab, close the frame), delivering the events a toolkit would,
// in the order it would: the focus-out of the field that had the focus before the click of the
// button that takes it.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    std::size_t index = 0;                         // in its array
    const forms::TextBoxEvents* events = nullptr;  // text boxes
    const std::function<void()>* clicked = nullptr;
    class Form* form = nullptr;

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

class Form : public forms::Form {
  public:
    Form();
    ~Form() override;

    // What the user does.
    void type(const std::string& name, const std::string& text);  // click into it, select all, type
    void click(const std::string& name);
    void focus(const std::string& name);  // a click into a field
    void tab();
    void closeBox();

    Control& find(const std::string& name);
    bool has(const std::string& name) const;
    Control* focused() const { return focused_; }
    // The controls that take the focus, in focus order.
    std::vector<std::string> focusOrder() const;
    std::vector<Message>& messages() { return messages_; }
    // Focus-outs and clicks as delivered: "LostFocus Text2_1", "Click Command4".
    std::vector<std::string>& log() { return log_; }
    bool closed() const { return closed_; }
    int rowChangesOpen() const { return rowChangesOpen_; }

    forms::Label& addLabel(const forms::ControlSpec& spec) override;
    forms::TextBox& addTextBox(const forms::ControlSpec& spec,
                               forms::TextBoxEvents events) override;
    forms::Button& addButton(const forms::ControlSpec& spec,
                             std::function<void()> clicked) override;
    forms::ControlArray<forms::Label>& addLabelArray(const forms::ControlSpec& spec) override;
    forms::ControlArray<forms::TextBox>& addTextBoxArray(const forms::ControlSpec& spec,
                                                         forms::TextBoxEvents events) override;
    void beginRowChanges() override { ++rowChangesOpen_; }
    void endRowChanges() override { --rowChangesOpen_; }
    void messageBox(const std::string& text, int style, const std::string& title) override;
    void show() override {}
    void close() override { closed_ = true; }

    // The focus moves as a toolkit moves it; a text box that loses it to another control
    // reports its focus-out.
    void moveFocus(Control* to);
    // A focused control that is hidden or disabled passes the focus on, as toolkits do.
    void passFocusOn(Control& from);

  private:
    template <typename Base>
    class Array;
    Control& make(const forms::ControlSpec& spec, const std::string& name);
    std::vector<Control*> inFocusOrder() const;

    std::deque<Control> controls_;
    std::vector<std::unique_ptr<Array<forms::TextBox>>> textBoxArrays_;
    std::vector<std::unique_ptr<Array<forms::Label>>> labelArrays_;
    // Every array in the order added, for the focus order of their rows.
    std::vector<std::vector<Control*>*> columns_;
    // Singles in the order added; the arrays' rows stand where the first array was added.
    std::vector<Control*> singles_;
    std::size_t tableAt_ = 0;
    std::deque<forms::TextBoxEvents> textBoxEvents_;
    std::deque<std::function<void()>> clicks_;
    Control* focused_ = nullptr;
    std::vector<Message> messages_;
    std::vector<std::string> log_;
    bool closed_ = false;
    bool destroying_ = false;
    int rowChangesOpen_ = 0;
};

}  // namespace fake
