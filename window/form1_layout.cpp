// SPDX-License-Identifier: MIT
#include "form1_layout.h"

#include <iterator>

#include "course_sheet.h"

namespace form1 {
namespace {

using forms::ControlSpec;
using forms::Face;
using forms::FontSpec;
using forms::Kind;
using forms::TwipsRect;

const char* const kFormulaCaption = "=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%";

// One line of text that the label wraps; the runs of 7, 2 and 35 blanks push the numbered
// steps onto lines of their own.
const char* const kInstructions =
    "操作说明：1填入课程数点击“确定”"
    "       "
    "2都填入课程名和学分后单击“准备计算”"
    "  "
    "3对应课程填入成绩点击“=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%”"
    "                                   "
    "4完成一次计算后单击“CE”再次填入成绩计算。";

constexpr TwipsRect kClient{0, 0, 10155, 7575};

// While names are typed, the entry field is the course's name, and the credit and grade point
// are described by the name typed beside them. Once scores are typed the entry field is the
// course's score, and each field is described by the caption, which shows the course's name.
constexpr RowSpeech kNameSpeech{.entry = {"第{}门课程名", nullptr},
                                .credit = {"第{}门学分", "Text2"},
                                .gradePoint = {"第{}门绩点", "Text2"}};
constexpr RowSpeech kScoreSpeech{.entry = {"第{}门成绩", "Label2"},
                                 .credit = {"第{}门学分", "Label2"},
                                 .gradePoint = {"第{}门绩点", "Label2"}};

// For fingers, on a phone upright or turned, from 320 CSS pixels across (at 15 twips a pixel):
// every field and button 48 pixels high, 8 or more apart, and 12-point type (16 pixels, below
// which Safari on iOS zooms the page at every focus) in the fields, on the buttons and in the
// labels; the count's caption, the result and CE keep their larger type. Upright, one column:
// the count and the commands that start a run above the course table, the formula, CE, the
// result and the instructions below it. Turned, the commands, the result and the instructions
// stand right of the table, which keeps its place and width.
const forms::Place kUprightPlaces[] = {
    {"Label1", {120, 300, 1200, 420}},        {"Text1", {1320, 120, 1080, 720}, 12},
    {"command1", {2520, 120, 1020, 720}, 12}, {"Command6", {3660, 120, 1020, 720}, 12},
    {"Command3", {120, 960, 2220, 720}, 12},  {"Command2", {2460, 960, 2220, 720}, 12},
    {"Label5", {120, 1800, 2040, 300}, 12},   {"Label3", {2280, 1800, 1080, 300}, 12},
    {"Label4", {3480, 1800, 1200, 300}, 12},  {"Command4", {120, 6960, 3000, 1080}, 12},
    {"Command5", {3240, 6960, 1440, 1080}},   {"Label6", {120, 8160, 3060, 750}},
    {"Label8", {120, 9240, 4560, 2640}, 12},  {"Label7", {120, 12000, 4560, 360}, 12},
};
const forms::Place kTurnedPlaces[] = {
    {"Label1", {120, 300, 1200, 420}},        {"Text1", {1320, 120, 1080, 720}, 12},
    {"command1", {2520, 120, 1020, 720}, 12}, {"Command6", {3660, 120, 1020, 720}, 12},
    {"Command3", {4920, 120, 1620, 720}, 12}, {"Command2", {6660, 120, 1620, 720}, 12},
    {"Label5", {120, 960, 2040, 300}, 12},    {"Label3", {2280, 960, 1080, 300}, 12},
    {"Label4", {3480, 960, 1200, 300}, 12},   {"Command4", {4920, 960, 2100, 1080}, 12},
    {"Command5", {7140, 960, 1140, 1080}},    {"Label6", {4920, 2160, 3060, 750}},
    {"Label8", {4920, 3000, 3360, 2640}, 12}, {"Label7", {4920, 5760, 3360, 600}, 12},
};
const forms::FingerLayout kFingerLayouts[] = {
    {.fromWidth = 0,
     .client = TwipsRect{0, 0, 4800, 12480},
     .table = TwipsRect{0, 2160, 4800, 4680},
     .places = kUprightPlaces},
    {.fromWidth = 8400,
     .client = TwipsRect{0, 0, 8400, 6480},
     .table = TwipsRect{0, 1320, 4800, 3600},
     .places = kTurnedPlaces},
};
// A course's caption across the row, over as many lines as its name takes, and its fields
// below it.
const forms::Place kFingerCells[] = {
    {"Text2", {120, 330, 2040, 720}, 12},
    {"Label2", {120, 0, 4560, 300}, 12},
    {"Text3", {2280, 330, 1080, 720}, 12},
    {"Text4", {3480, 330, 1200, 720}, 12},
};

const forms::NarrowArrangement kNarrow{
    .layouts = kFingerLayouts,
    .cells = kFingerCells,
    .pitch = 1200,
    .grows = "Label2",
};

const forms::FormSpec kForm{
    .name = "Form1",
    .title = kTitle,
    .client = kClient,
    .font = FontSpec{Face::Song, 9, false},
    // From row 0 down to the client area's lower edge, left of the commands.
    .table = TwipsRect{0, 1050, 5250, kClient.height - 1050},
    .narrow = &kNarrow,
};

const ControlSpec kLayout[] = {
    {.name = "Label1",
     .kind = Kind::Label,
     .text = "课程数：",
     .rect = {210, 105, 1275, 330},
     .font = FontSpec{Face::Song, 14.25, true}},
    {.name = "Text1",
     .kind = Kind::TextBox,
     .rect = {1575, 105, 1380, 435},
     .numeric = true,
     .accessibleName = "课程数"},
    {.name = "command1", .kind = Kind::Button, .text = "确定", .rect = {3255, 105, 1275, 435}},
    {.name = "Command3",
     .kind = Kind::Button,
     .text = "准备计算",
     .rect = {5250, 1050, 960, 330},
     .disabled = true},
    {.name = "Command6", .kind = Kind::Button, .text = "退出", .rect = {9135, 0, 960, 435}},
    {.name = "Text2",
     .kind = Kind::TextBox,
     .rect = {1050, 1050, 1275, 330},
     .inTable = true,
     .accessibleName = kNameSpeech.entry.name,
     .describedBy = kNameSpeech.entry.describedBy,
     .header = "Label5"},
    {.name = "Label2",
     .kind = Kind::Label,
     .text = ws::kStartCaption,
     .rect = {210, 1110, 855, 225},
     .inTable = true,
     .elide = true},
    {.name = "Text3",
     .kind = Kind::TextBox,
     .rect = {2940, 1050, 750, 330},
     .inTable = true,
     .numeric = true,
     .accessibleName = kNameSpeech.credit.name,
     .describedBy = kNameSpeech.credit.describedBy,
     .header = "Label3"},
    {.name = "Label3", .kind = Kind::Label, .text = "学分", .rect = {3045, 735, 435, 225}},
    {.name = "Text4",
     .kind = Kind::TextBox,
     .rect = {3990, 1050, 435, 330},
     .inTable = true,
     .hidden = true,
     .readOnly = true,
     .accessibleName = kNameSpeech.gradePoint.name,
     .describedBy = kNameSpeech.gradePoint.describedBy,
     .header = "Label4"},
    {.name = "Label4", .kind = Kind::Label, .text = "绩点", .rect = {3990, 735, 435, 225}},
    {.name = "Command2",
     .kind = Kind::Button,
     .text = "课程学分修改",
     .rect = {6615, 1050, 1275, 330},
     .disabled = true},
    {.name = "Label5",
     .kind = Kind::Label,
     .text = "输入成绩",
     .rect = {1260, 735, 855, 225},
     .hidden = true},
    {.name = "Command4",
     .kind = Kind::Button,
     .text = kFormulaCaption,
     .rect = {5250, 2625, 2850, 750},
     .disabled = true},
    {.name = "Label6",
     .kind = Kind::Label,
     .rect = {6615, 3675, 3060, 750},
     .font = FontSpec{Face::Song, 42, true},
     .selectable = true,
     .shrinkToFit = true,
     .status = true},
    {.name = "Command5",
     .kind = Kind::Button,
     .text = "CE",
     .rect = {5250, 3780, 1275, 690},
     .font = FontSpec{Face::Hei, 36, true},
     .disabled = true},
    {.name = "Label7",
     .kind = Kind::Label,
     .text = kFooter,
     .rect = {5355, 6930, 4425, 540},
     .font = FontSpec{Face::Song, 10.5, false}},
    {.name = "Label8",
     .kind = Kind::Label,
     .text = kInstructions,
     .rect = {5355, 4620, 4635, 2115},
     .font = FontSpec{Face::Song, 12, false}},
};
static_assert(std::size(kLayout) == Label8 + 1);

}  // namespace

const forms::FormSpec& formSpec() {
    return kForm;
}

std::span<const forms::ControlSpec> controls() {
    return kLayout;
}

const RowSpeech& rowSpeech(ws::SheetMode mode) {
    return mode == ws::SheetMode::ScoreEntry ? kScoreSpeech : kNameSpeech;
}

}  // namespace form1
