// SPDX-License-Identifier: MIT
// The course table of a form, the same for every toolkit: the elements of its control arrays
// are records kept here, and only the rows in view have native controls.
//
// The window reads and writes each element through the ControlArray, TextBox and Label handles
// as it would a native control; a record keeps the element's text, place, shown and read-only
// flags, and a loaded one copies element 0's. From the view's scroll position the table works
// out which rows are in view, binds a native row (one native control a column) to each, and
// binds them to other rows as the view scrolls: however many rows there are, there are only as
// many native controls as the view shows. A field that has the focus keeps its native control,
// and its row, while it is scrolled out of view, until it loses the focus; Tab and Shift+Tab go
// from row to row and scroll the next one in.
//
// A toolkit supplies the two small things below: the scrolling view (TableView) and the native
// controls it makes for a column (NativeCell). Everything else is here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms_runtime.h"

namespace forms {

// What a native control of the table reports. Only what the user does is reported, never what
// the table wrote.
struct CellEvents {
    // The user changed the text (typing, the input method, the clipboard...).
    std::function<void(const std::string& text)> changed = nullptr;
    // It took the focus from another control of the form, or by a click.
    std::function<void()> focused = nullptr;
    // The focus went to another control of the same form (not to another program, a menu or a
    // message box).
    std::function<void()> lostFocus = nullptr;
};

// A text box standing as a cell reports through these to the cell's events, read at each
// report, so that emptying them silences it.
TextBoxEvents passedOnTo(const CellEvents& events);

// One native control of the table, made by the view for a column: a text box for a text box
// column, a label for a label column. The table binds it to one row after another.
class NativeCell {
  public:
    virtual ~NativeCell() = default;
    // Text or caption; not reported back as a change.
    virtual void setText(const std::string& text) = 0;
    // In window twips, where the row stands with the view scrolled to its top; the view shows
    // it shifted by its scroll position.
    virtual void setTop(float top) = 0;
    virtual void setShown(bool shown) = 0;
    virtual void setReadOnly(bool readOnly) = 0;  // labels: nothing to do
    // Its object name ("Text2_3") and what assistive technology says for it (empty: a label's
    // caption stands for itself). Both empty while it is bound to no row.
    virtual void setNames(const std::string& objectName, const std::string& accessibleName) = 0;
    // By Tab the field's text comes selected, as the toolkit does for any field it tabs into.
    enum class FocusBy { Program, Tab, Backtab };
    virtual void setFocus(FocusBy how) = 0;
};

// The scrolling area the table's rows stand in, with its scroll bar. Wheel turns, Page Up and
// Page Down over the table and the scroll bar are the view's own business; it tells the table
// by CourseTable::scrolled() whenever its scroll position or its height changed.
class TableView {
  public:
    // Made with the column's settings (left, width, height, font, kind), shown.
    virtual std::unique_ptr<NativeCell> makeCell(const ControlSpec& column, CellEvents events) = 0;
    // From the table's top to the lower edge of the last row, in twips.
    virtual void setContentHeight(float twips) = 0;
    // How far the rows are scrolled up, in twips, and how much of them the view shows.
    virtual float scrollTop() const = 0;
    virtual float viewHeight() const = 0;
    // Clamped to the content by the view, which reports the change as any other scrolling.
    virtual void scrollTo(float twips) = 0;
    // For assistive technology, which sees only the rows in view.
    virtual void setRowCount(std::size_t rows) = 0;

  protected:
    ~TableView() = default;
};

class CourseTable {
  public:
    // `area` is the table's place in the window: its top shows when the view is scrolled to 0.
    CourseTable(TableView& view, const TwipsRect& area);
    ~CourseTable();
    CourseTable(const CourseTable&) = delete;
    CourseTable& operator=(const CourseTable&) = delete;

    // The columns, in focus order within a row, each with its element 0 made from its settings.
    ControlArray<TextBox>& addTextBoxColumn(const ControlSpec& settings, TextBoxEvents events);
    ControlArray<Label>& addLabelColumn(const ControlSpec& settings);

    // Rows loaded and changed between the two get native controls when the second returns.
    void beginRowChanges();
    void endRowChanges();

    // The view scrolled or changed its height.
    void scrolled();
    // Tab (or Shift+Tab) in the field that has the focus: the focus goes to the next field of
    // its row, or of the next row, scrolled into view. False past the table's last (first)
    // field: the toolkit then gives the focus to the control after (before) the table.
    bool tab(bool backwards);
    // The focus comes in by Tab from the control before the table (by Shift+Tab from the one
    // after): it goes to the first field of the first row (the last field of the last row).
    // False when no field can take it.
    bool enter(bool backwards);
    // From now on nothing is reported to the window: the form is going.
    void detach() { detached_ = true; }
    // Makes one more native row ahead of need, spare, while fewer are made than the view can
    // show at once; false once there are enough. A toolkit whose controls are slow to make
    // calls it while idle, so that the rows that first come into view find theirs made
    // instead of making them while the user waits for a count to be applied.
    bool makeSpareRow();

    // What the window last wrote to an element.
    struct Element {
        std::string text;
        TwipsRect rect;
        bool shown = true;
        bool readOnly = false;
    };
    // The table as it stands, for the toolkits and their tests.
    std::size_t rows() const;
    std::size_t columns() const { return columns_.size(); }
    std::optional<std::size_t> columnNamed(std::string_view name) const;
    const Element& element(std::size_t column, std::size_t row) const;
    std::size_t nativeCells() const;
    struct Binding {
        std::size_t column;
        std::size_t row;
    };
    // The element a native control shows; none while it is spare.
    std::optional<Binding> bindingOf(const NativeCell& cell) const;
    // The field that has the focus.
    std::optional<Binding> focused() const;

  private:
    struct Record;
    struct Column;
    struct Slot;
    template <typename Base>
    class Array;

    Record& load(Column& column);
    void unloadLast(Column& column);
    void write(const Record& record, void (*apply)(NativeCell&, const Record&));
    void focusElement(const Record& record, NativeCell::FocusBy how);

    void cellChanged(const Slot& slot, std::size_t column, const std::string& text);
    void cellFocused(Slot& slot, std::size_t column);
    void cellLostFocus(Slot& slot, std::size_t column);

    void update();
    void layOut();
    void bind(Slot& slot, std::size_t row);
    void unbind(Slot& slot);
    Slot& slotFor(std::size_t row);
    void makeCells(Slot& slot);
    float rowTop(std::size_t row) const;
    float rowBottom(std::size_t row) const;
    void scrollIntoView(std::size_t row);
    bool focusFrom(std::ptrdiff_t position, bool backwards);
    bool pinned(const Slot& slot) const;

    TableView& view_;
    TwipsRect area_;
    std::vector<std::unique_ptr<Column>> columns_;
    // Every native row made, bound or spare; spare ones are kept for reuse.
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<Slot*> slotOfRow_;
    Slot* focusSlot_ = nullptr;
    std::size_t focusColumn_ = 0;
    // The row whose focus-out is being reported keeps its native controls until it is done.
    Slot* leaving_ = nullptr;
    int changesOpen_ = 0;
    bool updating_ = false;
    bool again_ = false;
    bool detached_ = false;
    float contentHeight_ = -1;
    std::size_t rowCount_ = SIZE_MAX;
};

// Tab (backwards: Shift+Tab) through a form's focus order, which is a ring: the `singles`
// controls outside the table in the order they were added, with the table's fields, row by
// row, standing before the `tableAt`-th of them. The focus is on single `from`, or on a field
// of the table when `inTable`, or nowhere (then it goes to the first, or last, control).
// `focusSingle(i)` gives single i the focus where it takes it and says whether it did. False
// when no control took the focus.
bool tabThroughForm(std::size_t singles, std::size_t tableAt, std::optional<std::size_t> from,
                    bool inTable, bool backwards, CourseTable* table,
                    const std::function<bool(std::size_t single)>& focusSingle);

}  // namespace forms
