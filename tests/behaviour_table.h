// SPDX-License-Identifier: MIT
// Form1's behaviour table (tests/form1_behaviour.txt, its format described at its top): the
// rows read from the table built into the test, and a row played through a Player, which each
// toolkit's suite implements with its own real input and its own way of reading the window.
// The steps the table shares between rows (count, courses, tab, ...) are taken apart here, so
// that a suite implements only what a user does and what the window shows.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace behaviour {

struct Line {
    int number = 0;  // in the table's file
    std::string verb;
    std::vector<std::string> words;  // after the verb, split at blanks
    // For a verb that takes a text: the rest of the line after the verb and, for one that names
    // a control first, after the control's name.
    std::string text;
    std::string source;  // as written, for a failure's message
};

struct Row {
    std::string name;
    std::vector<std::string> toolkits;  // those the row runs on; empty: every toolkit
    std::vector<Line> lines;
};

// How GoogleTest prints a row that is a test's parameter: by its name.
inline void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The rows of a table that run on `toolkit` ("test", "qt", "win32" or "web"). A line the format
// does not know throws std::invalid_argument, naming its line.
std::vector<Row> parse(std::string_view table, std::string_view toolkit);
// The same from the table built into the test.
std::vector<Row> rows(std::string_view toolkit);

enum class Key {
    Tab,
    ShiftTab,
    Enter,
    KeypadEnter,
    Space,
    Escape,
    PageDown,
    PageUp,
    ShiftHome,
    CtrlC,
    CtrlInsert,
};

// What a suite reads of one control.
struct Seen {
    std::string text;  // a text box's text, a label's or a button's caption
    bool shown = true;
    bool enabled = true;
    bool readOnly = false;
    // Where it stands against the course table's view; Whole for a control outside the table.
    enum class View { Whole, Part, Out } view = View::Whole;
    std::string toolTip;  // what the pointer resting on it shows; empty: nothing
};

class Player {
  public:
    // The user's steps. "Form1" as a control's name is the form's background.
    virtual void click(const std::string& name) = 0;
    // A click into the field, its whole text selected and `text` typed over it; an empty text
    // deletes it.
    virtual void type(const std::string& name, const std::string& text) = 0;
    // Typed at the caret of the field with the focus.
    virtual void keys(const std::string& text) = 0;
    virtual void key(Key key) = 0;
    // A label's caption selected with the mouse, from its left edge to its right.
    virtual void select(const std::string& name) = 0;
    // Notches of the wheel over the course table, down where positive.
    virtual void wheel(int notches) = 0;
    // A click on the table's scroll bar below (above) its thumb.
    virtual void scrollBar(bool down) = 0;
    virtual void closeFrame() = 0;
    virtual void clearClipboard() = 0;
    // Runs a step after which the window is expected to have closed, for a suite whose event
    // loop must be running to end.
    virtual void closing(const std::function<void()>& step) { step(); }

    // What the window shows. nullopt: no control of that name (a row out of view has none).
    virtual std::optional<Seen> seen(const std::string& name) = 0;
    // The name of the control with the focus; empty where none of the form's has it.
    virtual std::string focused() = 0;
    virtual std::size_t rows() = 0;
    virtual std::string selection(const std::string& label) = 0;
    virtual std::string clipboard() = 0;
    virtual bool closed() = 0;
    // The message box shown first and not yet read: empty where it says `text`, with the title
    // 错误, the stop icon and one OK button, and is closed by that button; otherwise what is
    // wrong with it.
    virtual std::string readMessage(const std::string& text) = 0;
    // The text of a message box shown and not read, or nullopt.
    virtual std::optional<std::string> unreadMessage() = 0;
    // What a suite checks after every step besides the table's lines; empty where it holds.
    virtual std::string afterStep() { return {}; }
    // Whether `holds` comes to hold, for a suite whose window answers in its own time.
    virtual bool eventually(const std::function<bool()>& holds) { return holds(); }

    // The handlers the window ran, as "Command4.Click" and "Text2_1.LostFocus", recorded by
    // the suite (handler_log.h) and emptied here before each step.
    std::vector<std::string> handlers;

  protected:
    ~Player() = default;
};

// Plays the row: empty where every line held, otherwise the first that did not, with what the
// window showed instead.
std::string play(const Row& row, Player& player);

}  // namespace behaviour
