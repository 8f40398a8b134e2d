// SPDX-License-Identifier: MIT
// The row table's scrolling view in the Win32 forms layer: a child window of the form with
// a vertical scroll bar, holding the native controls of the rows in view (row_table.h keeps
// the rows themselves and decides which rows those are).
//
// Under Wine each window moved or shown costs a round trip and a repaint of its own, and the
// some 60 controls in view are too many to move at every wheel notch. They stand on a canvas,
// a child of the table window a few pages tall, and a notch moves the canvas alone; the
// controls are placed again only when the view leaves the canvas's band. A canvas as tall as
// all the rows would not do: at 32,767 rows it is some 940,000 pixels tall, far past what
// window coordinates and the 16-bit parts of the API carry.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "native_form.h"
#include "row_table.h"

namespace forms::win32::detail {

class TableWindow;

// A native control of the table as the form makes it, standing on the canvas. While the table
// defers (see TableWindow::deferring) it only notes where it stands and whether it shows;
// reposition() then moves and shows or hides its window once, and follows the canvas's band.
class TableCell : public NativeControl {
  public:
    explicit TableCell(TableWindow& table);
    ~TableCell() override;
    TableCell(const TableCell&) = delete;
    TableCell& operator=(const TableCell&) = delete;
    virtual void reposition() = 0;
    virtual HWND hwnd() const = 0;

  protected:
    TableWindow& table_;
};

class TableWindow final : public TableView {
  public:
    using CellMaker = std::function<std::unique_ptr<TableCell>(
        const ControlSpec& column, std::size_t order, const NativeEvents& events)>;
    // `area` is the table's place in the form, in twips.
    TableWindow(HWND form, const TwipsRect& area, UINT dpi, CellMaker makeCell);
    ~TableWindow();
    TableWindow(const TableWindow&) = delete;
    TableWindow& operator=(const TableWindow&) = delete;

    // Every native control made for the table, bound or spare.
    const std::vector<TableCell*>& cells() const { return cells_; }
    // The window the controls stand in, inside the window with the scroll bar.
    HWND canvas() const { return canvas_; }
    const TwipsRect& area() const { return area_; }
    // A place in form twips, in the canvas's pixels. A control of a row outside the band
    // stands just outside the canvas instead, so that no coordinate grows with the number of
    // rows.
    RECT toCanvas(const TwipsRect& place) const;
    // The pixels scrolled past.
    int offset() const { return offset_; }
    // While the table binds its rows after a scroll, and between beginChanges() and
    // endChanges(), the controls' moves, shows and hides wait; each control's last word is
    // applied once at the end, and a hide followed by a show costs nothing.
    bool deferring() const { return frozen_ > 0 || binding_ > 0; }

    // Between the two the table paints nothing, however many controls change.
    void beginChanges();
    void endChanges();
    // A wheel turned anywhere over the form; true if it was over the table.
    bool wheel(POINT screen, int delta);
    // The form moved to a monitor of another DPI; the controls are placed again by the form.
    void setDpi(UINT dpi);

    std::unique_ptr<NativeControl> makeCell(const ControlSpec& column, std::size_t order,
                                            const NativeEvents& events) override;
    void setContentHeight(float twips) override;
    float scrollTop() const override;
    float viewHeight() const override;
    void scrollTo(float twips) override;
    void setRowCount(std::size_t rows) override;
    void moveCells(std::span<const CellMove> moves) override;

  private:
    friend class TableCell;
    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    void scrolled(WPARAM request);
    // A page up (down) on the scroll bar, which leaves the focus where it is.
    void page(bool down);
    void scrollToPixel(int offset);
    void fit();
    void placeBand(int shown);
    void settleCells();
    void restack();
    void drawBar();
    int pageHeight() const;
    int bandHeight() const;
    int belowTop(double twips) const;

    HWND window_ = nullptr;
    HWND canvas_ = nullptr;
    TwipsRect area_;
    UINT dpi_;
    CellMaker makeCell_;
    std::vector<TableCell*> cells_;
    float content_ = 0;
    int offset_ = 0;
    int bandTop_ = 0;    // the pixels of the rows above the canvas's top
    int wheelRest_ = 0;  // of a notch, from wheels and touchpads that turn in small steps
    int frozen_ = 0;
    int binding_ = 0;
    bool barPending_ = false;  // the thumb moved; the bar is drawn at the timer's tick
    // The controls' moves in the window order, made at a timer tick after the table's.
    std::vector<std::pair<TableCell*, TableCell*>> pendingMoves_;  // a cell, the one it follows
};

}  // namespace forms::win32::detail
