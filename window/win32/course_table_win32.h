// The course table of the Win32 forms layer: a child window of the form that shows the rows'
// controls and scrolls them when they reach below it. Every row has native controls, all
// children of the table.
//
// Windows keeps a window's place within 16 bits, which rows reach after some thirty thousand
// pixels; so only the controls in view stand where the rows put them, scrolled, and the rest
// wait just below the view, where the table hides them. Kept apart from the rest of the
// layer so that a table that gives controls only to the rows in view can take its place
// behind the same few calls.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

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

    // The parent of the rows' controls.
    HWND window() const { return table_; }
    const TwipsRect& area() const { return area_; }

    // A control of the table, made or moved to `place` (form twips); it is forgotten before
    // it is destroyed.
    void place(HWND control, const TwipsRect& place);
    void forget(HWND control);

    // Between the two nothing is placed or painted, however many controls come and go.
    void beginChanges();
    // The rows now end at `rowsBottom` (form twips): the scroll range follows.
    void endChanges(float rowsBottom);

    // Scrolls the least that shows the whole of a control of the table.
    void ensureVisible(HWND control);
    // A wheel turned with the pointer at `screen`; true if that was over the table.
    bool wheel(POINT screen, int delta);

    // The form moved to a monitor of another DPI: the table takes its new pixels; the
    // controls are placed again by the form.
    void setDpi(UINT dpi);

  private:
    struct Entry {
        HWND control;
        RECT rect;  // in the table's pixels, unscrolled
        bool inView;
    };

    static LRESULT CALLBACK tableProc(HWND, UINT, WPARAM, LPARAM);
    void scrolled(WPARAM request);
    void scrollTo(int offset);
    void fit();
    void showView();
    int page() const;

    HWND table_ = nullptr;
    TwipsRect area_;
    UINT dpi_;
    float rowsBottom_ = 0;
    int offset_ = 0;
    int wheelRest_ = 0;  // of a notch, from wheels and touchpads that turn in small steps
    bool changing_ = false;
    // In the order made, which is the rows' order: their tops grow but for the few pixels
    // by which a caption stands lower than the row's fields.
    std::vector<Entry> entries_;
    std::unordered_map<HWND, std::size_t> indexOf_;
    std::vector<std::size_t> inView_;
};

}  // namespace forms::win32::detail
