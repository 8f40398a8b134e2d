// SPDX-License-Identifier: MIT
// The forms layer the window is written against, whatever toolkit stands behind it.
//
// A form is built from its layout as data: each control with its kind, text, place and size in
// twips, font and first state, and where the screen may be narrower than the form, a second
// arrangement of the same controls for fingers, with sizes, type and row pitch of its own. Controls
// are added in focus order and come back as handles the window keeps. Text boxes, labels and
// buttons in the row table are control arrays: element 0 is added with the form, further elements
// are loaded with the next index and copy element 0's settings, hidden. Events reach the window one
// at a time, through the callbacks it gave when it added the control, with the element's index for
// an array. Texts are UTF-8.
//
// The form core of form_core.h implements Form and the control handles once, for every
// toolkit; a toolkit supplies only native controls beneath it (native_form.h), and the window
// never sees a toolkit type. The row table's arrays are the core's RowTable of
// row_table.h: their elements are records, and only the rows in view have native controls.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace forms {

// Places and sizes, in twips (1/1440 inch). Kept as single-precision values, the way the
// layout has always stored them; pixels are the toolkit's business.
struct TwipsRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// Faces of the layout: "宋体" and "黑体" where installed, otherwise the nearest
// simplified-Chinese serif and sans faces the toolkit finds.
enum class Face { Song, Hei };
struct FontSpec {
    Face face = Face::Song;
    double points = 9.0;
    bool bold = false;
};

enum class Kind { Label, TextBox, Button };

// One control of a layout in its first state.
struct ControlSpec {
    const char* name = "";
    Kind kind = Kind::Label;
    const char* text = "";
    TwipsRect rect;
    std::optional<FontSpec> font = std::nullopt;  // empty: the form's interface font
    bool inTable = false;                         // element 0 of a control array in the row table
    bool hidden = false;
    bool disabled = false;
    bool readOnly = false;
    // Text boxes: what is typed is a number, so a screen's own keyboard offers digits and the
    // decimal point; the typing itself is not restricted.
    bool numeric = false;
    // Labels: the caption can be selected and copied with the mouse (labels never take the
    // focus all the same), and a caption wider than the label shrinks to the largest size at
    // which it fits.
    bool selectable = false;
    bool shrinkToFit = false;
    // Labels: the caption keeps to one line, cut where it is wider than the label and ended
    // there by an ellipsis, and the whole caption is the label's tooltip, wherever the toolkit
    // has tooltips.
    bool elide = false;
    // What assistive technology says for it. For an array element, "{}" stands for the
    // element's index + 1.
    const char* accessibleName = nullptr;
    // An array element: the array, by name, whose element in the same row describes it with
    // its text, which assistive technology reads after the name (the row a field belongs to).
    const char* describedBy = nullptr;
    // An array element: the label outside the row table, by name, that heads its column;
    // assistive technology relates each element to it as far as the toolkit can.
    const char* header = nullptr;
    // Labels: the form's status, such as a result. Assistive technology announces each new
    // caption of its own accord, politely, without the focus moving there.
    bool status = false;
};

// Where a control stands in another arrangement of the form: its place and size there, and the
// size of its type in points (0: as the layout has it).
struct Place {
    const char* name = "";
    TwipsRect rect;
    float points = 0;
};

// One layout of the arrangement for fingers, for a page at least `fromWidth` across: the client
// area and the row table's area there, and a place for every control outside the table.
struct FingerLayout {
    float fromWidth = 0;
    TwipsRect client;
    TwipsRect table;
    std::span<const Place> places;
};

// The same controls arranged for fingers on a screen narrower than the form (a phone, upright
// or turned): targets and type a finger and an eye at arm's length can use, in a layout for
// each width of screen, narrowest first. The row table's rows stand `pitch` apart there, each
// cell at its place in the row (`cells`, its top from the row's top), whatever the rows' tops
// in the form's own arrangement; the cells of column `grows` show their text whole, over as
// many lines as it takes, and the row grows with it, the cells below it moving down. A toolkit
// whose window always has room for the form ignores it.
struct NarrowArrangement {
    std::span<const FingerLayout> layouts;
    std::span<const Place> cells;
    float pitch = 0;
    const char* grows = nullptr;
};

// The form itself. The row table is the area that holds the control arrays; it scrolls
// once their rows reach below it, and the rest of the form stays where it is.
struct FormSpec {
    const char* name = "";
    const char* title = "";
    TwipsRect client;
    FontSpec font;
    TwipsRect table;
    const NarrowArrangement* narrow = nullptr;
};

// The object name of element `index` of array `name`: "Text2_3"; and back, the index of the
// element of array `name` that `element` names, none for any other text.
std::string elementName(const char* name, std::size_t index);
std::optional<std::size_t> elementIndex(const char* name, std::string_view element);
// The accessible name of an array element, "{}" replaced by its number from 1.
std::string elementAccessibleName(const char* pattern, std::size_t index);

// Styles of the message box, numbered as the runtime numbers them. Critical: the critical
// (stop) icon with a single OK button.
enum class MessageBoxStyle { Plain = 0, Critical = 16 };

class Control {
  public:
    virtual const TwipsRect& twips() const = 0;
    virtual void setTop(float top) = 0;
    virtual void setVisible(bool shown) = 0;

  protected:
    ~Control() = default;
};

class TextBox : public Control {
  public:
    virtual std::string text() const = 0;
    // The window's own write, which is not reported back as a change.
    virtual void setText(const std::string& text) = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    // As ControlSpec::numeric: a box may hold names at one time and numbers at another.
    virtual void setNumeric(bool numeric) = 0;
    // Scrolls the box into view where it is in the row table. Given before the form is shown,
    // it waits for that.
    virtual void setFocus() = 0;

  protected:
    ~TextBox() = default;
};

class Label : public Control {
  public:
    // Shown as plain text, exactly as given: nothing in it is markup or an access key.
    virtual void setCaption(const std::string& caption) = 0;

  protected:
    ~Label() = default;
};

class Button : public Control {
  public:
    // A focused button that an event's handler disables passes the focus on to the next
    // control in focus order once the handler has returned, unless the handler gave the focus
    // to a control of its choice.
    virtual void setEnabled(bool enabled) = 0;

  protected:
    ~Button() = default;
};

// What a text box, or every element of a text box array, reports.
struct TextBoxEvents {
    // Every change of the text that the window did not make itself: typing, the input method,
    // the clipboard, assistive technology.
    std::function<void(std::size_t index, const std::string& text)> changed = nullptr;
    // The focus went to another control of the same form (not to another program, a menu or
    // the message box).
    std::function<void(std::size_t index)> lostFocus = nullptr;
};

template <typename Element>
class ControlArray {
  public:
    virtual std::size_t count() const = 0;
    std::size_t ubound() const { return count() - 1; }
    virtual Element& operator[](std::size_t index) = 0;
    // The element after the highest one: a copy of element 0's place, size, font, read-only
    // flag and text, hidden.
    virtual Element& load() = 0;
    // Destroys the highest element; element 0 is never unloaded.
    virtual void unloadLast() = 0;
    // What assistive technology says for every element from now on, as ControlSpec's
    // accessibleName and describedBy say it; like the layout's, the texts outlive the form.
    virtual void setAccessibleName(const char* pattern, const char* describedBy) = 0;

  protected:
    ~ControlArray() = default;
};

// A form and its controls. Destroying it destroys every control first, and no callback runs
// from then on.
class Form {
  public:
    virtual ~Form() = default;

    // In focus order. Loaded array elements take their place in that order row by row: after
    // the row above them, before the controls added after the arrays.
    virtual Label& addLabel(const ControlSpec& settings) = 0;
    virtual TextBox& addTextBox(const ControlSpec& settings, TextBoxEvents events) = 0;
    virtual Button& addButton(const ControlSpec& settings, std::function<void()> clicked) = 0;
    virtual ControlArray<Label>& addLabelArray(const ControlSpec& settings) = 0;
    virtual ControlArray<TextBox>& addTextBoxArray(const ControlSpec& settings,
                                                   TextBoxEvents events) = 0;

    // Rows loaded, unloaded and changed between the two are laid out and shown together when
    // the second returns, however many there are, and also when the arrays are added between
    // them.
    virtual void beginRowChanges() = 0;
    virtual void endRowChanges() = 0;

    // Modal: the focus goes back where it was once the user has closed it, and the focus the
    // window gives meanwhile waits for that. On the desktop it returns once it is closed. In
    // the browser it returns at once, while the box is still open: a page cannot wait inside
    // an event's handler, and the toolchain's way of suspending one (Asyncify) cost 11 KB
    // gzipped, a slower count applied, and handlers entered again while one was suspended. A
    // window therefore runs nothing after the box but a focus request, which the core holds
    // until the box has closed and given the focus back.
    virtual void messageBox(const std::string& text, MessageBoxStyle style,
                            const std::string& title) = 0;

    // Where the focus is, by the object name of the control that has it ("Text1", or "Text2_3"
    // for an element of an array); empty while it is on none. The focus going outside the form
    // leaves it where it was, as it does for a focus-out.
    virtual std::string focusedControl() const = 0;
    // The focus given to the control of that name as its setFocus() gives it, a button's too;
    // false when the form has no control of that name that takes the focus now.
    virtual bool focusControl(std::string_view name) = 0;
    // How far the row table's rows are scrolled up, in twips (0 without a table); and the rows
    // scrolled there, as far as they reach.
    virtual float tableScroll() const = 0;
    virtual void scrollTable(float twips) = 0;

    // The focus goes where the window gave it before, or else to the first control in focus
    // order that takes it.
    virtual void show() = 0;
    // Unloads the form at once; with its last form gone, the program ends.
    virtual void close() = 0;
};

}  // namespace forms
