// SPDX-License-Identifier: MIT
// The table of a form's control arrays, the same for every toolkit and whatever its rows hold
// (Form1's are its courses): element i of each array stands in row i. The elements are records
// kept here, and only the rows in view have native controls.
//
// The window reads and writes each element through the ControlArray, TextBox and Label handles
// as it would a native control; a record keeps the element's text, place, shown, read-only and
// numeric flags, and a loaded one copies element 0's. What assistive technology hears for the
// elements is the column's: a name with the element's number in it, and the column whose
// element in the same row describes it, whose text the native control is given as it changes. From
// the view's scroll position the table works out which rows are in view, binds a native row (one
// native control a column) to each, and binds them to other rows as the view scrolls: however many
// rows there are, there are only as many native controls as the view shows. A field that has the
// focus keeps its native control, and its row, while it is scrolled out of view, until it loses the
// focus; Tab and Shift+Tab go from row to row and scroll the next one in, Page Down and Page Up a
// view's rows at a time.
//
// Where the form has an arrangement for fingers (NarrowArrangement) and the core says it stands,
// the rows stand at its pitch instead of at their elements' tops, each as much taller as the
// text of the column that grows needs, and the cells at the arrangement's places in the row;
// the elements keep the places the window wrote, for the form's own arrangement.
//
// A toolkit supplies the scrolling view and the native controls it makes for a column
// (TableView and NativeControl of native_form.h). Everything else is here.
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
#include "native_form.h"

namespace forms {

// What the form around the table does for it: the core, which keeps the focus of the whole
// form.
class TableHost {
  public:
    // A field of the table is taking the focus from a control outside the table, whose
    // focus-out comes first.
    virtual void focusEntering() = 0;
    // The field that has the focus was hidden.
    virtual void focusedFieldHidden() = 0;
    // The user selected text in a field of the table.
    virtual void fieldSelected() = 0;
    // Runs `give` now, or once the message box has given the focus back.
    virtual void giveFocus(std::function<void()> give) = 0;

  protected:
    ~TableHost() = default;
};

class RowTable {
  public:
    // `area` is the table's place in the window: its top shows when the view is scrolled to 0.
    // `fingers`, where the form has one, is its arrangement for fingers.
    RowTable(TableView& view, const TwipsRect& area, TableHost& host,
             const NarrowArrangement* fingers = nullptr);
    ~RowTable();
    RowTable(const RowTable&) = delete;
    RowTable& operator=(const RowTable&) = delete;

    // The columns, in focus order within a row, each with its element 0 made from its settings;
    // `order` is the column's place among the controls added to the form.
    ControlArray<TextBox>& addTextBoxColumn(const ControlSpec& settings, std::size_t order,
                                            TextBoxEvents events);
    ControlArray<Label>& addLabelColumn(const ControlSpec& settings, std::size_t order);

    // Rows loaded and changed between the two get native controls when the second returns.
    void beginRowChanges();
    void endRowChanges();

    // The view scrolled or changed its height.
    void scrolled();
    // The form's arrangement for fingers stands from now on, or its own; the cells of the rows
    // bound are placed for it.
    void arrange(bool fingers);
    // How far the view is scrolled, in twips; and scrolled there, as far as the rows reach.
    float scrollTop() const { return view_.scrollTop(); }
    void scrollTo(float twips);
    // Tab (or Shift+Tab) in the field that has the focus: the focus goes to the next field of
    // its row, or of the next row, scrolled into view. False past the table's last (first)
    // field: the toolkit then gives the focus to the control after (before) the table.
    bool tab(bool backwards);
    // Page Down (Page Up) in the field that has the focus: the focus goes to the same column as
    // many rows further on (back) as a view holds wholly, clamped to the first and last rows,
    // and that row is scrolled into view. The field left loses the focus as by any other move.
    void page(bool down);
    // The focus comes in by Tab from the control before the table (by Shift+Tab from the one
    // after): it goes to the first field of the first row (the last field of the last row).
    // False when no field can take it.
    bool enter(bool backwards);
    // The focus went from the table's field to a control outside the table: the field's
    // focus-out.
    void blur();
    // From now on nothing is reported to the window, and the native controls' events are
    // emptied: the form is going.
    void detach();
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
        bool numeric = false;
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
    std::optional<Binding> bindingOf(const NativeControl& cell) const;
    // The field that has the focus, and its native control.
    std::optional<Binding> focused() const;
    NativeControl* focusedCell() const;
    // The object name of the field that has the focus ("Text2_3"), empty when none has; and
    // the focus given to the field of that name as its setFocus() gives it, false when there
    // is no such field, shown.
    std::string focusedName() const;
    bool focusNamed(std::string_view name);

  private:
    struct Record;
    struct Column;
    struct Slot;
    template <typename Base>
    class Array;

    Column& addColumn(const ControlSpec& settings, std::size_t order);
    Record& load(Column& column);
    void unloadLast(Column& column);
    Slot* boundSlot(const Record& record) const;
    void write(const Record& record, void (*apply)(NativeControl&, const Record&));
    void showText(Slot& slot, std::size_t column, const std::string& text);
    void focusElement(std::size_t column, std::size_t row, NativeControl::FocusBy how);

    void cellChanged(Slot& slot, std::size_t column, const std::string& text);
    void cellFocused(Slot& slot, std::size_t column);
    void lostFocus(Slot& slot, std::size_t column);

    void update();
    void layOut();
    void bind(Slot& slot, std::size_t row);
    void unbind(Slot& slot);
    Slot& slotFor(std::size_t row);
    void makeCells(Slot& slot);
    // Column `column`'s cell of `slot` made to show element `row`: its names, text, place
    // and state.
    void showElement(Slot& slot, std::size_t column, std::size_t row);
    // Its names and description, as the column says them now.
    void nameElement(NativeControl& cell, const Column& column, std::size_t row);
    void setAccessibleName(Column& column, const char* pattern, const char* describedBy);
    void describeFrom(const Column& changed, std::size_t row);
    void keepInRowOrder();
    float rowTop(std::size_t row) const;
    float rowBottom(std::size_t row) const;
    // The arrangement for fingers: whether the rows stand in it, each row's height beyond the
    // pitch, where the column that grows is, and where the cells stand in a row.
    void growRows();
    bool grow(std::size_t row);
    float measure(std::size_t row) const;
    bool setGrown(std::size_t row, float grown) const;
    void measureTo(std::size_t count) const;
    float grownOf(std::size_t row) const;
    float fingerTop(std::size_t row) const;
    std::size_t firstRowBelow(float y) const;
    void placeCell(NativeControl& cell, std::size_t column, std::size_t row) const;
    void placeRows();
    void scrollIntoView(std::size_t row);
    bool focusFrom(std::ptrdiff_t position, bool backwards);
    bool pinned(const Slot& slot) const;

    TableView& view_;
    TwipsRect area_;
    TableHost& host_;
    std::vector<std::unique_ptr<Column>> columns_;
    // Every native row made, bound or spare; spare ones are kept for reuse.
    std::vector<std::unique_ptr<Slot>> slots_;
    // Their native controls in the order they stand among themselves natively.
    std::vector<NativeControl*> nativeOrder_;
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
    const NarrowArrangement* fingers_ = nullptr;
    bool inFingers_ = false;
    std::optional<std::size_t> grows_;
    // From a row cell's top to the lower edge of the lowest, in the arrangement for fingers.
    float fingerCells_ = 0;
    // Each row's height beyond the pitch, for the rows before measured_; and the sum of them.
    mutable std::vector<float> grown_;
    mutable float grownTotal_ = 0;
    mutable std::size_t measured_ = 0;
    // The rows' tops from the table's, as far as they are worked out (up to row topsKnown_).
    mutable std::vector<float> fingerTops_;
    mutable std::size_t topsKnown_ = 0;
    std::size_t rowCount_ = SIZE_MAX;
};

}  // namespace forms
