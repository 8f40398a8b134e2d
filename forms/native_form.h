// SPDX-License-Identifier: MIT
// What a toolkit supplies beneath the forms layer: native controls, the row table's
// scrolling view, the message box, and nothing that decides anything.
//
// The rules of a form are written once, in the form core (form_core.h): which control has the
// focus and when a text box has lost it, the first focus once the form is shown, the focus
// taken by a button the user clicks before its click, when a handler has returned, where the
// focus goes from a control that was hidden or disabled, Tab round the form, which keys are
// the form's, the focus given back after the message box, which writes change nothing. A
// toolkit only makes and changes native controls when the core says so and reports what the
// user did with them, so that no rule a user could tell apart differs from one toolkit to the
// next.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "forms_runtime.h"

namespace forms {

class RowTable;

// What a native control reports: only what the user did, never what the core wrote. The
// events live as long as the form and are emptied when it goes, so a toolkit reads them at
// each report.
struct NativeEvents {
    // The user changed the text: typing, the input method, the clipboard, assistive
    // technology.
    std::function<void(const std::string& text)> changed = nullptr;
    // It took the focus, however that came: a click, Tab, the program, or the focus given back
    // as the window is activated again or a menu closes. The focus going outside the form
    // (another program, a menu, the message box) is reported by nothing: the form's focus
    // stays where it was until another of its controls takes it.
    std::function<void()> focused = nullptr;
    // A button was pressed (by the mouse, Space or Enter), whether or not the toolkit gave it
    // the focus first: the core does where it did not.
    std::function<void()> clicked = nullptr;
    // The user selected text in a text box, with the keyboard or the mouse (not the selection
    // Tab or the program makes).
    std::function<void()> selected = nullptr;
};

// One native control: a text box, a label or a button, made shown or hidden, enabled or not,
// with its settings. The core passes the focus on from a control it hid or disabled: where the
// toolkit moves the focus of itself meanwhile is no control's taking it, and is not reported.
class NativeControl {
  public:
    virtual ~NativeControl() = default;
    // Text or caption; not reported back as a change. The core writes only a text that differs
    // from the one shown, so that a selection in it stays.
    virtual void setText(const std::string& text) = 0;
    // In window twips; in the row table, where the row stands with the view scrolled to its
    // top (the view shows it shifted by its scroll position).
    virtual void setTop(float top) = 0;
    // A control of the row table while its rows stand in the arrangement for fingers
    // (NarrowArrangement), which only a toolkit that has that arrangement is in: its top, as
    // setTop's, and its height, which a cell that shows its text whole grows to.
    virtual void setFingerPlace(float /*top*/, float /*height*/) {}
    virtual void setShown(bool shown) = 0;
    virtual void setEnabled(bool enabled) = 0;    // buttons; nothing to do for the others
    virtual void setReadOnly(bool readOnly) = 0;  // text boxes; nothing to do for the others
    // Text boxes: numbers are typed in (ControlSpec::numeric). Only a toolkit that brings up
    // a keyboard of its own on the screen has something to do.
    virtual void setNumeric(bool) {}
    // A control of the row table: the row it now shows, its object name ("Text2_3") and what
    // assistive technology says for it (empty: a label's caption stands for itself). No row and
    // both names empty while it is bound to no row.
    virtual void setNames(std::optional<std::size_t> row, const std::string& objectName,
                          const std::string& accessibleName) = 0;
    // A control of the row table: what assistive technology reads after its name, the text of
    // the element that describes it (ControlSpec::describedBy); empty while nothing does.
    virtual void setDescription(const std::string&) {}
    // What the pointer resting on it shows: the whole caption of a label that may cut it
    // (ControlSpec::elide). Only a toolkit with tooltips has something to do.
    virtual void setToolTip(const std::string&) {}
    // By Tab a field's text comes selected, as the toolkit does for any field it tabs into;
    // the Page keys, which move from row to row as well, give the focus the same way.
    enum class FocusBy { Program, Tab, Backtab };
    virtual void setFocus(FocusBy how) = 0;
    // Shown, enabled, and of a kind that takes the focus (labels never do).
    virtual bool canTakeFocus() const = 0;
    // What is selected in a text box or a selectable label, empty when nothing is (and for a
    // button); and dropping that selection.
    virtual std::string selectedText() const = 0;
    virtual void clearSelection() = 0;
};

// The scrolling area the row table's rows stand in, with its scroll bar. Wheel turns over
// the table and the scroll bar (its page steps too) are the view's own business and leave the
// focus where it is; the Page keys are the core's (KeyPress). The view tells the table by
// RowTable::scrolled() whenever its scroll position or its height changed.
class TableView {
  public:
    // A native control for a column of the table, made with the column's settings (left,
    // width, height, font, kind, text) and hidden; `order` is the column's place among the controls
    // added to the form.
    virtual std::unique_ptr<NativeControl> makeCell(const ControlSpec& column, std::size_t order,
                                                    const NativeEvents& events) = 0;
    // From the table's top to the lower edge of the last row, in twips.
    virtual void setContentHeight(float twips) = 0;
    // How far the rows are scrolled up, in twips, and how much of them the view shows.
    virtual float scrollTop() const = 0;
    virtual float viewHeight() const = 0;
    // Clamped to the content by the view, which reports the change as any other scrolling.
    virtual void scrollTo(float twips) = 0;
    // For assistive technology, which sees only the rows in view.
    virtual void setRowCount(std::size_t rows) = 0;
    // Assistive technology meets the table's native controls in the order they stand among
    // themselves (the window order, the widgets' order), which the table keeps that of the
    // rows: each move, in turn, puts `cell` right after `after`, or first when that is none.
    // All of them in one batch.
    struct CellMove {
        NativeControl* cell;
        NativeControl* after;
    };
    virtual void moveCells(std::span<const CellMove> moves) = 0;
    // In the arrangement for fingers (Arrangement::Narrow), the height in twips that a text
    // needs, whole, in a cell of the column that grows with its text (NarrowArrangement::grows),
    // at that cell's width and type. Only a toolkit that puts that arrangement up is asked.
    virtual float grownHeight(const std::string& /*text*/) const { return 0; }

    // The table the view reports to; none until the core has made it.
    void reportTo(RowTable* table) { table_ = table; }
    RowTable* table() const { return table_; }

  protected:
    ~TableView() = default;

  private:
    RowTable* table_ = nullptr;
};

// Which of the form's arrangements stands: its own, or the narrow one of FormSpec::narrow,
// which a toolkit puts up for fingers (a touch screen at any width, and any window narrower
// than the form). A toolkit whose window always has room for the form keeps its own.
enum class Arrangement { Own = 0, Narrow = 1 };

// A key that went down in the form, as the toolkit translates its own key event: which of the
// keys that may be the form's it is, and the modifiers held. Which of them the form takes, and
// with which modifiers, is the core's table (form_core.cpp): Tab and Shift+Tab, Page Up and
// Page Down, Ctrl+C and Ctrl+Insert, and in the narrow arrangement Enter in a text box.
struct KeyPress {
    // The page passes these by their numbers, which its JavaScript half has from the build
    // (forms/web/bridge_web_js.cpp).
    enum class Name { Tab = 0, PageUp = 1, PageDown = 2, C = 3, Insert = 4, Enter = 5, Other = 6 };
    Name name = Name::Other;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool meta = false;  // the logo key: Windows, Command, Super
};

// The core, as the toolkit beneath it sees it.
class NativeHost {
  public:
    // True when the core used the key; the toolkit does nothing more with it then (for the copy
    // keys: the toolkit copies the focused control's own selection when the core did not).
    virtual bool key(const KeyPress& press) = 0;
    // A mouse button went down anywhere in the form's window (a control, the background, the
    // table's scroll bar) except on a selectable label, where it makes a selection of its own
    // or opens the label's menu.
    virtual void pressed() = 0;
    // The message box is closed.
    virtual void messageBoxClosed() = 0;
    // The arrangement that stands from now on; the form's own until a toolkit says otherwise.
    virtual void arranged(Arrangement arrangement) = 0;

  protected:
    ~NativeHost() = default;
};

// A toolkit's side of one form: its window and what is made in it.
class NativeForm {
  public:
    virtual ~NativeForm() = default;
    void attach(NativeHost& host) { host_ = &host; }

    // A label, text box or button outside the row table, with its settings, its place
    // among the controls added (`order`), and the events it reports to.
    virtual std::unique_ptr<NativeControl> makeControl(const ControlSpec& settings,
                                                       std::size_t order,
                                                       const NativeEvents& events) = 0;
    // The row table's view, made once, at the form's table area; it lives as long as the
    // form.
    virtual TableView& makeTableView() = 0;
    // Between the two the core loads, unloads and changes rows; a toolkit may hold back its
    // drawing meanwhile. Only once the table's view is made.
    virtual void beginRowChanges() {}
    virtual void endRowChanges() {}
    // Reports host().messageBoxClosed() once the user has closed it: a toolkit with a modal
    // box before it returns. The core gives the focus back to the control that had it.
    virtual void showMessageBox(const std::string& text, MessageBoxStyle style,
                                const std::string& title) = 0;
    // Puts plain text on the system's clipboard.
    virtual void copyToClipboard(const std::string& text) = 0;
    // The core gives the first focus once the window is shown.
    virtual void show() = 0;
    virtual void close() = 0;

  protected:
    NativeHost& host() const { return *host_; }

  private:
    NativeHost* host_ = nullptr;
};

}  // namespace forms
