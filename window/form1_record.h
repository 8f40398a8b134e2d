// SPDX-License-Identifier: MIT
// Form1 as a text, for a program that keeps the window where the student may come back to it
// (the page keeps it in the tab across a reload): the sheet's texts and mode, where the focus
// is and how far the course rows are scrolled. A record is read as input from outside: one of
// another format, cut short, or malformed in any way reads as none.
//
// The text is a line naming its format, then fields, each its length in bytes, a colon and
// its bytes: the mode's number, the row count, the focused control's name, the scroll in
// twips, the count and the result, then each row's name or score, caption, credit and grade
// point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "course_sheet.h"

namespace form1 {

struct Record {
    ws::SheetTexts sheet;
    std::string focus;  // the control that had the focus, by its object name ("Text2_3")
    float scroll = 0;   // how far the course rows were scrolled up, in twips
};

std::string writeRecord(const ws::CourseSheet& sheet, std::string_view focus, float scroll);
std::optional<Record> readRecord(std::string_view text);

}  // namespace form1
