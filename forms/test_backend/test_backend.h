// SPDX-License-Identifier: MIT
// A toolkit without a toolkit, for testing the window's behaviour: native controls that are
// records of what the form core made and wrote, beneath the real core (form_core.h), so that
// the window's tests run the rules every toolkit runs. A test acts as the user would (type into
// a field, click a button, press Tab, turn the wheel over the row table, close the message
// box or the frame), and the native side reports what a toolkit would, in the order it would,
// and nothing a toolkit leaves to the core: its buttons take no focus of themselves, its
// message box gives none back, it picks no first focus. The message box stays open, with the
// focus, until the test closes it.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "form_core.h"
#include "forms_runtime.h"
#include "native_form.h"
#include "row_table.h"

namespace test_backend {

struct Message {
    std::string text;
    forms::MessageBoxStyle style = forms::MessageBoxStyle::Plain;
    std::string title;
};

// One native control as the core left it.
struct Control {
    std::string name;  // "Text2_3" for an element
    forms::Kind kind = forms::Kind::Label;
    forms::TwipsRect rect;
    std::optional<forms::FontSpec> font;
    std::string value;      // text or caption
    std::string selection;  // what is selected in it
    bool visible = true;
    bool enabled = true;
    bool readOnly = false;
    bool numeric = false;     // a text box that numbers are typed into
    bool selectable = false;  // a label that can be selected with the mouse
    std::string accessibleName;
    std::string description;  // what assistive technology reads after the name
    std::string header;       // the label that heads a column of the table
    bool status = false;      // a label whose new captions are announced
    std::string toolTip;      // what the pointer resting on it shows
    const forms::NativeEvents* events = nullptr;
    // A native control of the row table: its handle in the table, and the row it shows.
    forms::NativeControl* cell = nullptr;
    std::optional<std::size_t> row;

    bool takesFocus() const { return kind != forms::Kind::Label && visible && enabled; }
};

class NativeForm final : public forms::NativeForm, private forms::TableView {
  public:
    explicit NativeForm(const forms::FormSpec& settings);
    ~NativeForm() override;

    // What the user does.
    void type(const std::string& name, const std::string& text);  // click into it, select all, type
    void keys(const std::string& text);  // typed into the field that has the focus, at its end
    void click(const std::string& name);
    void focus(const std::string& name);  // a click into a field
    // A key pressed in the focused control; true when the form took it.
    bool press(const forms::KeyPress& key);
    void tab();
    void backTab();
    // Page Down (Page Up) pressed in the focused control.
    void pageKey(bool down);
    // The whole text of a text box selected (by the keys when it has the focus, else after a
    // click into it), or of a selectable label with the mouse; a mouse press on nothing but
    // the form's background.
    void select(const std::string& name);
    void pressBackground();
    // Ctrl+C in the focused control: where the core does not copy, the toolkit copies the
    // focused text box's own selection.
    void copyKey();
    const std::string& clipboard() const { return clipboard_; }
    void closeMessage();  // the OK of the message box
    // The window put in another arrangement, as a page on a phone is.
    void arrange(forms::Arrangement arrangement) { host().arranged(arrangement); }
    void closeBox();  // the frame's
    // Over the row table: wheel notches (positive: down), a click on the scroll bar's track
    // below (above) its thumb, the scroll bar dragged to a place.
    void wheel(int notches);
    void scrollBarPage(bool down);
    void dragScrollBar(float twips);

    // In the arrangement for fingers a text needs a line of kLine twips for every kLineBytes
    // bytes of it, or part.
    static constexpr float kLine = 240;
    static constexpr std::size_t kLineBytes = 10;

    // One notch of the wheel, and what a page is, in twips.
    static constexpr float kNotch = 3 * 20 * 15;
    float scrollTop() const override { return scrollTop_; }
    float viewHeight() const override { return settings_.table.height; }
    float contentHeight() const { return contentHeight_; }
    std::size_t rowCount() const { return rowCount_; }
    // Whether a control of the table stands (partly) in the view, where a click reaches it.
    bool inView(const Control& control) const;
    forms::RowTable& table() const { return *TableView::table(); }
    // The native controls of the table, bound to a row or spare, in their native order.
    std::vector<const Control*> cells() const { return {cellOrder_.begin(), cellOrder_.end()}; }

    Control& find(const std::string& name);
    bool has(const std::string& name) const;
    // The native control that has the focus; none while the message box has it.
    Control* focused() const { return focused_; }
    // The controls that take the focus, in focus order, the table's as far as they are in view.
    std::vector<std::string> focusOrder() const;
    std::vector<Message>& messages() { return messages_; }
    bool messageOpen() const { return messageOpen_; }
    // Focus-outs of text boxes as the native side saw them, and clicks once reported, after the
    // focus-out the click caused: "LostFocus Text2_1", "Click Command4".
    std::vector<std::string>& log() { return log_; }
    bool closed() const { return closed_; }
    int rowChangesOpen() const { return rowChangesOpen_; }

    std::unique_ptr<forms::NativeControl> makeControl(const forms::ControlSpec& settings,
                                                      std::size_t order,
                                                      const forms::NativeEvents& events) override;
    forms::TableView& makeTableView() override;
    void beginRowChanges() override;
    void endRowChanges() override;
    void showMessageBox(const std::string& text, forms::MessageBoxStyle style,
                        const std::string& title) override;
    void copyToClipboard(const std::string& text) override { clipboard_ = text; }
    void show() override {}
    void close() override { closed_ = true; }

    // The native focus moves, and the control that takes it reports it.
    void moveFocus(Control* to);
    // The first control from `after` on, in the order made, that takes the focus.
    Control* nextTakingFocus(const Control& after);

  private:
    class Native;
    Control& make(const forms::ControlSpec& settings, const std::string& name,
                  const forms::NativeEvents& events);
    void expectNoMessage() const;
    void pressOn(const Control& control);

    std::unique_ptr<forms::NativeControl> makeCell(const forms::ControlSpec& column,
                                                   std::size_t order,
                                                   const forms::NativeEvents& events) override;
    void setContentHeight(float twips) override { contentHeight_ = twips; }
    void scrollTo(float twips) override;
    void setRowCount(std::size_t rows) override { rowCount_ = rows; }
    void moveCells(std::span<const CellMove> moves) override;
    float grownHeight(const std::string& text) const override;

    forms::FormSpec settings_;
    std::deque<Control> controls_;
    // The controls outside the table in the order made; the table's rows stand before the
    // tableAt_-th of them.
    std::vector<Control*> formControls_;
    std::size_t tableAt_ = SIZE_MAX;
    std::vector<Control*> cellOrder_;
    float scrollTop_ = 0;
    float contentHeight_ = 0;
    std::size_t rowCount_ = 0;
    Control* focused_ = nullptr;
    std::vector<Message> messages_;
    bool messageOpen_ = false;
    std::vector<std::string> log_;
    std::string clipboard_;
    bool closed_ = false;
    int rowChangesOpen_ = 0;
};

// A form on the form core with this layer beneath it, which `native` is set to.
std::unique_ptr<forms::Form> makeForm(const forms::FormSpec& settings, NativeForm*& native);

}  // namespace test_backend
