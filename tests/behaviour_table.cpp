// SPDX-License-Identifier: MIT
#include "behaviour_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace behaviour {

// Turns a text table of user steps and expectations into rows of checked lines, and plays a row
// against a Player, the interface to one toolkit's window. parse() checks each line against the
// verb list and then drops the rows not meant for the given toolkit, so the playing code can index
// a line's words without checking them again. play() hands a row's lines in order to Playing,
// which runs user actions as steps and compares the others with what the player reports. A
// malformed table throws from parse(), while a line that does not hold comes back from play() as a
// text, empty on success.
extern const char kTable[];  // form1_behaviour.txt, built in (form1_behaviour_text.cpp.in)

namespace {

// The names an "only" line may list. The toolkit passed to parse() is not checked against them: an
// unlisted one gets just the rows that have no "only" line.
constexpr std::array kToolkits{"test", "qt", "win32", "web"};

// The size is written out, so a new key does not compile until it is raised as well.
constexpr std::array<std::pair<std::string_view, Key>, 11> kKeys{{
    {"Tab", Key::Tab},
    {"Shift+Tab", Key::ShiftTab},
    {"Enter", Key::Enter},
    {"KeypadEnter", Key::KeypadEnter},
    {"Space", Key::Space},
    {"Escape", Key::Escape},
    {"PageDown", Key::PageDown},
    {"PageUp", Key::PageUp},
    {"Shift+Home", Key::ShiftHome},
    {"Ctrl+C", Key::CtrlC},
    {"Ctrl+Insert", Key::CtrlInsert},
}};

// Each verb with the least number of words it takes (-1: none at all) and how its text is
// found: none, the rest of the line, or the rest after a control's name.
enum class Text { None, Rest, AfterName };
struct Verb {
    std::string_view name;
    // A minimum, not an exact count: 0 accepts any number of words, none included, whereas -1
    // refuses even one.
    int words;
    Text text = Text::None;
};
// A verb added here passes parseLine(), but it also needs a branch in Playing::line() or
// expectation(), since a verb that neither knows does nothing when played. "row" and "only" need
// none: parse() uses them up and they never reach a row's lines.
constexpr std::array kVerbs{
    Verb{"row", 1},
    Verb{"only", 1},
    Verb{"click", 1},
    Verb{"type", 1, Text::AfterName},
    Verb{"keys", 0, Text::Rest},
    Verb{"key", 1},
    Verb{"select", 1},
    Verb{"wheel", 1},
    Verb{"scroll-bar", 1},
    Verb{"close-frame", -1},
    Verb{"clear-clipboard", -1},
    Verb{"count", 1},
    Verb{"courses", 2},
    Verb{"focus", 1},
    Verb{"text", 1, Text::AfterName},
    Verb{"tooltip", 1, Text::AfterName},
    Verb{"enabled", 1},
    Verb{"disabled", 1},
    Verb{"shown", 1},
    Verb{"hidden", 1},
    Verb{"read-only", 1},
    Verb{"editable", 1},
    Verb{"in-view", 1},
    Verb{"out-of-view", 1},
    Verb{"cut", 1},
    Verb{"absent", 1},
    Verb{"rows", 1},
    Verb{"events", 0},
    Verb{"message", 1, Text::Rest},
    Verb{"clipboard", 0, Text::Rest},
    Verb{"selected", 1, Text::AfterName},
    Verb{"closed", -1},
    Verb{"tab", 1},
    Verb{"shift-tab", 1},
    Verb{"tab-rows", 3},
};

[[noreturn]] void malformed(int line, const std::string& what) {
    throw std::invalid_argument("line " + std::to_string(line) + ": " + what);
}

// The carriage return counts so that trimmed() removes the one a CRLF line end leaves behind;
// parseLine() splits words at spaces and tabs only.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The rest of `s` after its first `words` words and the one blank that follows them.
std::string_view afterWords(std::string_view s, int words) {
    for (int i = 0; i < words; ++i) {
        while (!s.empty() && isBlank(s.front())) {
            s.remove_prefix(1);
        }
        while (!s.empty() && !isBlank(s.front())) {
            s.remove_prefix(1);
        }
    }
    // Drops exactly one blank, so any further ones belong to the text: "keys  a", with two blanks,
    // gives " a". A line that ends after its words gives the empty text, which is how "text"
    // expects an empty control.
    return s.empty() ? s : s.substr(1);
}

int number(std::string_view word, const Line& line) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops without an error at the first character it cannot use, so "12x" gives 12
    // with `end` at the "x"; only the second test refuses it. A leading minus is accepted, a
    // leading plus is not.
    if (error != std::errc{} || end != word.data() + word.size()) {
        malformed(line.number, "not a number: " + std::string(word));
    }
    return value;
}

// parseLine() calls this only for its check and discards the key, so the later call while playing
// finds the name.
Key keyNamed(const std::string& name, const Line& line) {
    const auto found = std::find_if(kKeys.begin(), kKeys.end(),
                                    [&](const auto& key) { return key.first == name; });
    if (found == kKeys.end()) {
        malformed(line.number, "no key " + name);
    }
    return found->second;
}

Line parseLine(std::string_view text, int number) {
    Line line;
    line.number = number;
    line.source = std::string(text);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t blank = rest.find_first_of(" \t");
        const std::string_view word = rest.substr(0, blank);
        // Neighbouring blanks give empty words, which are skipped. The first real word fills the
        // still empty verb and each later one becomes a new entry: "courses Math 3" has the verb
        // "courses" and two words.
        if (!word.empty()) {
            (line.verb.empty() ? line.verb : line.words.emplace_back()) = std::string(word);
        }
        rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
    }
    const auto verb = std::find_if(kVerbs.begin(), kVerbs.end(),
                                   [&](const Verb& v) { return v.name == line.verb; });
    if (verb == kVerbs.end()) {
        malformed(number, "no verb " + line.verb);
    }
    const auto words = static_cast<int>(line.words.size());
    // With -1 a single word is too many; otherwise too few are refused, so "tab-rows 0 2" fails
    // with two words where three are needed.
    if (verb->words < 0 ? words != 0 : words < verb->words) {
        malformed(number, "too few or too many words for " + line.verb);
    }
    // The text is cut from the line itself rather than joined from the words, which would lose the
    // width of its inner blanks.
    if (verb->text == Text::Rest) {
        line.text = std::string(afterWords(text, 1));
    } else if (verb->text == Text::AfterName) {
        line.text = std::string(afterWords(text, 2));
    }
    // Checks on particular verbs are made here, so that a mistake anywhere in the table shows
    // before any row is played.
    if (line.verb == "key") {
        keyNamed(line.words[0], line);
    } else if (line.verb == "courses" && words % 2 != 0) {
        malformed(number, "a course without its credit");
    } else if (line.verb == "scroll-bar" && line.words[0] != "down" && line.words[0] != "up") {
        malformed(number, "the scroll bar is clicked down or up");
    } else if (line.verb == "only") {
        for (const std::string& toolkit : line.words) {
            if (std::find(kToolkits.begin(), kToolkits.end(), toolkit) == kToolkits.end()) {
                malformed(number, "no toolkit " + toolkit);
            }
        }
    } else if (line.verb == "wheel" || line.verb == "count" || line.verb == "rows") {
        // Qualified because the parameter `number`, the line's number, hides the function.
        behaviour::number(line.words[0], line);
    } else if (line.verb == "tab-rows") {
        // Only the first two words, the first and last row, are numbers; the rest name columns.
        behaviour::number(line.words[0], line);
        behaviour::number(line.words[1], line);
    }
    return line;
}

// A line that did not hold.
struct Failed {
    // fail() has already put the line in front. Failed is not a std::exception, so play() returns
    // this text as it stands instead of adding the place a second time.
    std::string what;
};

class Playing {
  public:
    explicit Playing(Player& player) : player_(player) {}

    // Takes all the lines and a position, not just one line, because a step has to look at the
    // line after it.
    void line(const std::vector<Line>& lines, std::size_t at) {
        const Line& l = lines[at];
        // Set before anything runs, so that a failure or an exception from the player names this
        // line.
        current_ = &l;
        const std::vector<std::string>& w = l.words;
        // A step of the user's own, and whether the window is expected to close after it.
        std::function<void()> action;
        if (l.verb == "click") {
            action = [&] { player_.click(w[0]); };
        } else if (l.verb == "type") {
            action = [&] { player_.type(w[0], l.text); };
        } else if (l.verb == "keys") {
            action = [&] { player_.keys(l.text); };
        } else if (l.verb == "key") {
            action = [&] { player_.key(keyNamed(w[0], l)); };
        } else if (l.verb == "select") {
            action = [&] { player_.select(w[0]); };
        } else if (l.verb == "wheel") {
            action = [&] { player_.wheel(number(w[0], l)); };
        } else if (l.verb == "scroll-bar") {
            action = [&] { player_.scrollBar(w[0] == "down"); };
        } else if (l.verb == "close-frame") {
            action = [&] { player_.closeFrame(); };
        } else if (l.verb == "clear-clipboard") {
            action = [&] { player_.clearClipboard(); };
        }
        if (action) {
            // A following "closed" line announces that this action ends the window, and step()
            // then runs it through the player's closing(). Comments and empty lines may stand
            // between the two, since parse() leaves them out.
            step(action, at + 1 < lines.size() && lines[at + 1].verb == "closed");
        } else if (l.verb == "count") {
            count(w[0]);
        } else if (l.verb == "courses") {
            // Two words make one course: "courses Math 3 Art 2" enters the count 2, then types
            // Math into Text2_0, 3 into Text3_0, Art into Text2_1 and 2 into Text3_1, and finally
            // clicks Command3.
            count(std::to_string(w.size() / 2));
            for (std::size_t i = 0; i < w.size() / 2; ++i) {
                step([&] { player_.type(element("Text2", i), w[2 * i]); });
                step([&] { player_.type(element("Text3", i), w[2 * i + 1]); });
            }
            step([&] { player_.click("Command3"); });
        } else if (l.verb == "tab" || l.verb == "shift-tab") {
            // One key press for each name, with the focus checked after each, so the names list
            // the controls in the order the focus reaches them.
            for (const std::string& name : w) {
                step([&] { player_.key(l.verb == "tab" ? Key::Tab : Key::ShiftTab); });
                expectFocus(name);
            }
        } else if (l.verb == "tab-rows") {
            // Both row numbers are included and the columns run inside the rows: "tab-rows 0 1
            // Text2 Text3" expects Text2_0, Text3_0, Text2_1, Text3_1.
            for (int row = number(w[0], l); row <= number(w[1], l); ++row) {
                for (std::size_t column = 2; column < w.size(); ++column) {
                    const std::string name = element(w[column], static_cast<std::size_t>(row));
                    step([&] { player_.key(Key::Tab); });
                    expectFocus(name);
                    expectView(name, Seen::View::Whole);
                }
            }
        } else {
            // An expectation is no step: it leaves the recorded handlers alone, so several lines
            // can examine the outcome of the same step.
            expectation(l);
        }
    }

    // The line being played, for a failure's message.
    std::string where() const {
        // Still null when a row has no lines and end() is reached at once.
        return current_ == nullptr
                   ? std::string()
                   : "line " + std::to_string(current_->number) + " \"" + current_->source + "\": ";
    }

    // step() looks for an unread message before each action; this does the same for the last one,
    // which no further step follows.
    void end() {
        if (const auto unread = player_.unreadMessage()) {
            throw Failed{"a message box that no line reads: " + *unread};
        }
    }

  private:
    static std::string element(const std::string& column, std::size_t row) {
        return column + "_" + std::to_string(row);
    }

    void count(const std::string& rows) {
        // Typing and clicking are separate steps, so an "events" line after them sees only what
        // the click ran.
        step([&] { player_.type("Text1", rows); });
        step([&] { player_.click("command1"); });
    }

    void step(const std::function<void()>& action, bool closes = false) {
        // A message box has to be read by a "message" line before the user's next action, so an
        // unexpected one fails here instead of disturbing later steps.
        if (const auto unread = player_.unreadMessage()) {
            fail("a message box that no line reads is open: " + *unread);
        }
        // Cleared before the action, so that the list holds this step's handlers alone.
        player_.handlers.clear();
        if (closes) {
            player_.closing(action);
        } else {
            action();
        }
        // afterStep() returns what it found broken, or an empty text.
        if (const std::string broken = player_.afterStep(); !broken.empty()) {
            fail(broken);
        }
    }

    [[noreturn]] void fail(const std::string& what) const { throw Failed{where() + what}; }

    // Fails with what `problem` says, unless it comes to say nothing.
    void expect(const std::function<std::string()>& problem) {
        // `problem` can run several times and is asked once more for the wording, so it must only
        // look at the player and change nothing.
        if (!player_.eventually([&] { return problem().empty(); })) {
            fail(problem());
        }
    }

    void expectFocus(const std::string& name) {
        expect([&]() -> std::string {
            const std::string focused = player_.focused();
            return focused == name ? "" : "the focus is on \"" + focused + "\"";
        });
    }

    void expectView(const std::string& name, Seen::View view) {
        expect([&]() -> std::string {
            const auto seen = player_.seen(name);
            // A missing control is a problem like any other and not an exception, so it too goes
            // through eventually().
            if (!seen) {
                return name + " has no control";
            }
            if (seen->view == view) {
                return {};
            }
            return name + (seen->view == Seen::View::Whole  ? " is wholly in view"
                           : seen->view == Seen::View::Part ? " is partly in view"
                                                            : " is out of view");
        });
    }

    // A property of each control named.
    void expectEach(const std::vector<std::string>& names, const char* what,
                    bool (*holds)(const Seen&)) {
        // Each control gets its own expect(), so the message names the first one that does not
        // comply.
        for (const std::string& name : names) {
            expect([&]() -> std::string {
                const auto seen = player_.seen(name);
                if (!seen) {
                    return name + " has no control";
                }
                return holds(*seen) ? "" : name + " is not " + what;
            });
        }
    }

    void expectation(const Line& l) {
        const std::vector<std::string>& w = l.words;
        if (l.verb == "focus") {
            expectFocus(w[0]);
        } else if (l.verb == "text" || l.verb == "tooltip") {
            expect([&]() -> std::string {
                const auto seen = player_.seen(w[0]);
                if (!seen) {
                    return w[0] + " has no control";
                }
                const bool text = l.verb == "text";
                const std::string& shown = text ? seen->text : seen->toolTip;
                if (shown == l.text) {
                    return "";
                }
                return std::string(text ? "it" : "its tooltip") + " reads \"" + shown + "\"";
            });
        } else if (l.verb == "enabled") {
            expectEach(w, "enabled", [](const Seen& s) { return s.enabled; });
        } else if (l.verb == "disabled") {
            expectEach(w, "disabled", [](const Seen& s) { return !s.enabled; });
        } else if (l.verb == "shown") {
            expectEach(w, "shown", [](const Seen& s) { return s.shown; });
        } else if (l.verb == "hidden") {
            expectEach(w, "hidden", [](const Seen& s) { return !s.shown; });
        } else if (l.verb == "read-only") {
            expectEach(w, "read-only", [](const Seen& s) { return s.readOnly; });
        } else if (l.verb == "editable") {
            expectEach(w, "editable", [](const Seen& s) { return !s.readOnly; });
        } else if (l.verb == "in-view" || l.verb == "cut" || l.verb == "out-of-view") {
            const Seen::View view = l.verb == "in-view" ? Seen::View::Whole
                                    : l.verb == "cut"   ? Seen::View::Part
                                                        : Seen::View::Out;
            for (const std::string& name : w) {
                expectView(name, view);
            }
        } else if (l.verb == "absent") {
            for (const std::string& name : w) {
                expect([&]() -> std::string {
                    // Here alone a missing control is what is wanted; "hidden" fails without one,
                    // as it asks for a control that exists but is not shown.
                    return player_.seen(name) ? name + " has a control" : "";
                });
            }
        } else if (l.verb == "rows") {
            expect([&]() -> std::string {
                const std::size_t rows = player_.rows();
                return rows == static_cast<std::size_t>(number(w[0], l))
                           ? ""
                           : "the table has " + std::to_string(rows) + " rows";
            });
        } else if (l.verb == "events") {
            // Compared once, without eventually(), and exactly: order and repeats count, and
            // "events" with no words holds only if no handler ran.
            if (player_.handlers != w) {
                std::string ran;
                for (const std::string& handler : player_.handlers) {
                    ran += " " + handler;
                }
                fail("the handlers that ran:" + (ran.empty() ? " none" : ran));
            }
        } else if (l.verb == "message") {
            expect([&]() -> std::string {
                return player_.unreadMessage() ? "" : "no message box was shown";
            });
            // Called once and outside expect(), which may run its function repeatedly.
            if (const std::string wrong = player_.readMessage(l.text); !wrong.empty()) {
                fail(wrong);
            }
        } else if (l.verb == "clipboard") {
            expect([&]() -> std::string {
                const std::string held = player_.clipboard();
                return held == l.text ? "" : "the clipboard holds \"" + held + "\"";
            });
        } else if (l.verb == "selected") {
            expect([&]() -> std::string {
                const std::string selected = player_.selection(w[0]);
                return selected == l.text ? "" : "\"" + selected + "\" is selected";
            });
        } else if (l.verb == "closed") {
            expect([&]() -> std::string {
                return player_.closed() ? "" : "the window is still open";
            });
        }
    }

    Player& player_;
    // Points into the lines given to line(), which must outlive this object's use of it.
    const Line* current_ = nullptr;
};

}  // namespace

std::vector<Row> parse(std::string_view table, std::string_view toolkit) {
    std::vector<Row> all;
    int number = 0;
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        // Blanks at the end of a line go before its text is cut out, so an expected text cannot
        // end in one. Without a final newline `end` is npos and the whole remainder is taken.
        const std::string_view text = trimmed(table.substr(0, end));
        table = end == std::string_view::npos ? std::string_view{} : table.substr(end + 1);
        // Counted before comments and empty lines are skipped, so that messages give the line's
        // place in the table.
        ++number;
        if (text.empty() || text.front() == '#') {
            continue;
        }
        Line line = parseLine(text, number);
        if (line.verb == "row") {
            const std::string& name = line.words[0];
            if (!std::all_of(name.begin(), name.end(), [](char c) {
                    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9');
                })) {
                malformed(number, "a row's name is letters and digits");
            }
            all.push_back(Row{line.words[0], {}, {}});
        } else if (all.empty()) {
            malformed(number, "before any row");
        } else if (line.verb == "only") {
            // Applies to the whole row wherever it stands in it; a second "only" replaces the
            // first.
            all.back().toolkits = line.words;
        } else {
            all.back().lines.push_back(std::move(line));
        }
    }
    // Done last, so that the rows for other toolkits have been checked too, and an "only" line
    // anywhere in a row has been seen. A row with an empty list is kept for every toolkit.
    std::erase_if(all, [&](const Row& row) {
        return !row.toolkits.empty() &&
               std::find(row.toolkits.begin(), row.toolkits.end(), toolkit) == row.toolkits.end();
    });
    return all;
}

std::vector<Row> rows(std::string_view toolkit) {
    // The array's size is not known here, so the view is measured up to a terminating null, which
    // the table must have.
    return parse(kTable, toolkit);
}

std::string play(const Row& row, Player& player) {
    // Made outside the try block because the second handler still needs where().
    Playing playing(player);
    try {
        for (std::size_t at = 0; at < row.lines.size(); ++at) {
            playing.line(row.lines, at);
        }
        // Inside the try block, since it reports an unread message by throwing Failed.
        playing.end();
    } catch (const Failed& failed) {
        return failed.what;
    } catch (const std::exception& error) {  // a suite's own, as a control not found
        // Such an exception does not know which line was being played, so the place is added here.
        return playing.where() + error.what();
    }
    return {};
}

}  // namespace behaviour
