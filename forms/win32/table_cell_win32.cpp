// SPDX-License-Identifier: MIT
#include "table_cell_win32.h"

#include <optional>
#include <string>

#include "forms_win32.h"
#include "label_win32.h"
#include "text_box_win32.h"
#include "utf16_win32.h"

namespace forms::win32::detail {
namespace {

// A text box or a label made like the form's own, which the row table binds to one row
// after another. Its id is the element's (controlId() with the row's index) while it is bound,
// and 0 while it is spare.
class Win32Cell final : public TableCell {
  public:
    Win32Cell(Win32Form& form, TableWindow& table, const ControlSpec& column, std::size_t order,
              const NativeEvents& events)
        : TableCell(table), top_(column.rect.top), order_(order) {
        ControlSpec settings = column;
        settings.hidden = true;
        if (settings.kind == Kind::TextBox) {
            box_ = std::make_unique<Win32TextBox>(form, settings, 0, widen(settings.text));
            native_ = box_.get();
        } else {
            label_ = std::make_unique<Win32Label>(form, settings, 0, widen(settings.text));
            native_ = label_.get();
        }
        native_->reportTo(&events);
    }

    HWND hwnd() const override { return native_->hwnd(); }

    void setText(const std::string& text) override { native_->setText(text); }
    void setToolTip(const std::string& text) override { native_->setToolTip(text); }
    // While the table defers, the last word is noted and applied by reposition().
    void setTop(float top) override {
        top_ = top;
        if (!table_.deferring()) {
            reposition();
        }
    }
    void setShown(bool shown) override {
        shown_ = shown;
        if (!table_.deferring()) {
            reposition();
        }
    }
    void setEnabled(bool) override {}
    void setReadOnly(bool readOnly) override {
        if (box_ != nullptr && readOnly != box_->readOnly()) {
            box_->setReadOnly(readOnly);
        }
    }
    // Win32 controls have no object names: the id of the element stands for it, as for every
    // other control, made from the row the table has just bound the control to (0 while it is
    // spare). A text box's accessible name follows the row too.
    void setNames(std::optional<std::size_t> row, const std::string&,
                  const std::string& accessibleName) override {
        SetWindowLongPtrW(hwnd(), GWLP_ID, row ? controlId(order_, *row) : 0);
        if (box_ != nullptr) {
            box_->setAccessibleName(widen(accessibleName));
        }
    }
    void setDescription(const std::string& description) override {
        if (box_ != nullptr) {
            box_->setAccessibleDescription(widen(description));
        }
    }
    void setFocus(FocusBy how) override {
        reposition();  // what was deferred, before the focus lands
        native_->setFocus(how);
    }
    bool canTakeFocus() const override { return box_ != nullptr && shown_; }
    std::string selectedText() const override { return native_->selectedText(); }
    void clearSelection() override { native_->clearSelection(); }
    // Each move, show or hide costs a round trip to the window server (under Wine a notable
    // one, with a repaint): only what changed since the window was last placed is done, and a
    // hidden control is placed when it shows.
    void reposition() override {
        if (!shown_) {
            if (visible_) {
                native_->show(false);
                visible_ = false;
            }
            placed_.reset();  // a change of DPI may have moved it meanwhile
            return;
        }
        TwipsRect place = native_->place();
        place.top = top_;
        if (const RECT at = table_.toCanvas(place);
            !placed_ || at.left != placed_->left || at.top != placed_->top) {
            native_->placeAt(place);
            placed_ = at;
        }
        if (!visible_) {
            native_->show(true);
            visible_ = true;
        }
    }

  private:
    bool shown_ = false;    // as the table wants it
    bool visible_ = false;  // as its window is
    float top_ = 0;
    std::optional<RECT> placed_;  // in the canvas, when it was last placed
    std::size_t order_;
    std::unique_ptr<Win32TextBox> box_;
    std::unique_ptr<Win32Label> label_;
    Native* native_ = nullptr;
};

}  // namespace

std::unique_ptr<TableCell> makeTableCell(Win32Form& form, TableWindow& table,
                                         const ControlSpec& column, std::size_t order,
                                         const NativeEvents& events) {
    return std::make_unique<Win32Cell>(form, table, column, order, events);
}

}  // namespace forms::win32::detail
