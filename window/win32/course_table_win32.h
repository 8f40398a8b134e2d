// SPDX-License-Identifier: MIT
// The course table of the Win32 forms layer: a child window of the form that shows the rows'
// controls and scrolls them when they reach below it. Every row has native controls; they
// are children of one tall canvas inside the table, which scrolling moves as a whole.
//
// Kept apart from the rest of the layer so that a table that gives controls only to the rows
// in view can take its place behind the same few calls.
#pragma once

#include "win32_detail.h"

namespace forms::win32::detail {

class CourseTable {
  public:
    // `area` is the table's place in the form, in twips; the controls in it are still placed
    // in the form's twips.
    CourseTable(HWND form, const TwipsRect& area, UINT dpi);
    ~CourseTable();
    CourseTable(const CourseTable&) = delete;
    CourseTable& operator=(const CourseTable&) = delete;

    // The parent of the rows' controls, and where their twips are counted from.
    HWND canvas() const { return canvas_; }
    const TwipsRect& area() const { return area_; }
    HWND window() const { return table_; }

    // Between the two the canvas paints nothing, however many controls come and go.
    void beginChanges();
    // The rows now end at `rowsBottom` (form twips): the canvas and the scroll range follow.
    void endChanges(float rowsBottom);

    // Scrolls the least that shows the whole of a control of the canvas.
    void ensureVisible(HWND control);
    // A wheel turned anywhere over the table; true if it was over the table.
    bool wheel(POINT screen, int delta);
    // The pixels scrolled past, and the scroll range (for tests).
    int offset() const { return offset_; }

    // The form moved to a monitor of another DPI: the table and the canvas take their new
    // pixels; the controls are placed again by the form.
    void setDpi(UINT dpi);

  private:
    static LRESULT CALLBACK tableProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK canvasProc(HWND, UINT, WPARAM, LPARAM);
    void scrolled(WPARAM request);
    void scrollTo(int offset);
    void fit();
    int page() const;

    HWND table_ = nullptr;
    HWND canvas_ = nullptr;
    TwipsRect area_;
    UINT dpi_;
    float rowsBottom_ = 0;
    int offset_ = 0;
    int wheelRest_ = 0;  // of a notch, from wheels and touchpads that turn in small steps
};

}  // namespace forms::win32::detail
