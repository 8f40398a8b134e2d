// SPDX-License-Identifier: MIT
// Form1's layout as data: the window, and every control in focus order with its kind, text,
// place and size in twips, font and first state; the rule by which added course rows stand
// below the rows above them; the same controls arranged for fingers on a screen narrower than
// the window; and what a screen reader hears for a course's fields in each mode. main_window.h
// builds the window from it.
#pragma once

#include <cstddef>
#include <span>

#include "course_sheet.h"
#include "forms_runtime.h"

namespace form1 {

// The window's texts that the layout leaves to us.
inline constexpr const char* kTitle = "加权成绩计算器---------weighted-score 项目组制作";
inline constexpr const char* kFooter = "本工具由 weighted-score 项目组制作";

// Between one row's entry field and the next row's.
inline constexpr float kRowGap = 100;

// Indexes of controls(), in focus order.
enum Control : std::size_t {
    Label1,
    Text1,
    command1,
    Command3,
    Command6,
    Text2,
    Label2,
    Text3,
    Label3,
    Text4,
    Label4,
    Command2,
    Label5,
    Command4,
    Label6,
    Command5,
    Label7,
    Label8,
};

const forms::FormSpec& formSpec();
std::span<const forms::ControlSpec> controls();

// What a screen reader hears for one of a course's fields: its name, "{}" standing for the
// course's number, and the control of the same row whose text describes it, where one does.
struct FieldSpeech {
    const char* name;
    const char* describedBy;
};
struct RowSpeech {
    FieldSpeech entry;  // Text2: the course's name, or its score
    FieldSpeech credit;
    FieldSpeech gradePoint;
};
// Row 0's controls start as the mode the window starts in has them.
const RowSpeech& rowSpeech(ws::SheetMode mode);

}  // namespace form1
