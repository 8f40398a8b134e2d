# SPDX-License-Identifier: MIT
"""Form1's behaviour table (tests/form1_behaviour.txt, its format described at its top), read
with the standard library, and a row played through a player: the steps the table shares
between rows (count, courses, tab, ...) taken apart here, as tests/behaviour_table.cpp does for
the C++ suites, so that a player implements only what a user does and what the window shows.

A player has the user's steps click(name), type(name, text), keys(text), key(name), select(name),
wheel(notches), scroll_bar(down), close_frame(), clear_clipboard(); and the window's reads
seen(name) (a Seen, or None where there is no such control), focused(), rows(), selection(name),
clipboard(), closed(), read_message(text) (what is wrong with the box shown first and not yet
read, after closing it by its OK; "" where it says the text), unread_message() (its text, or
None), handlers() (the window's handlers the last step ran, or None where the player cannot see
them) and eventually(condition)."""
import dataclasses
import os
import re

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "form1_behaviour.txt")

TOOLKITS = {"test", "qt", "win32", "web"}
KEYS = {"Tab", "Shift+Tab", "Enter", "KeypadEnter", "Space", "Escape", "PageDown", "PageUp",
        "Shift+Home", "Ctrl+C", "Ctrl+Insert"}
# Each verb with the least number of words it takes (None: none at all), and how its text is
# found: the rest of the line after the verb ("rest") or after the verb and a control's name.
VERBS = {
    "row": (1, None), "only": (1, None), "click": (1, None), "type": (1, "after name"),
    "keys": (0, "rest"), "key": (1, None), "select": (1, None), "wheel": (1, None),
    "scroll-bar": (1, None), "close-frame": (None, None), "clear-clipboard": (None, None),
    "count": (1, None), "courses": (2, None), "focus": (1, None), "text": (1, "after name"),
    "tooltip": (1, "after name"),
    "enabled": (1, None), "disabled": (1, None), "shown": (1, None), "hidden": (1, None),
    "read-only": (1, None), "editable": (1, None), "in-view": (1, None),
    "out-of-view": (1, None), "cut": (1, None), "absent": (1, None), "rows": (1, None),
    "events": (0, None),
    "message": (1, "rest"), "clipboard": (0, "rest"), "selected": (1, "after name"),
    "closed": (None, None), "tab": (1, None), "shift-tab": (1, None), "tab-rows": (3, None),
}


@dataclasses.dataclass
class Line:
    number: int
    verb: str
    words: list
    text: str
    source: str


@dataclasses.dataclass
class Row:
    name: str
    toolkits: list
    lines: list


@dataclasses.dataclass
class Seen:
    text: str
    shown: bool = True
    enabled: bool = True
    read_only: bool = False
    view: str = "whole"  # against the table's view: "whole", "part" or "out"
    tool_tip: str = ""  # what the pointer resting on it shows


def _after_words(text, count):
    """The rest of text after its first count words and the one blank that follows them."""
    rest = text
    for _ in range(count):
        rest = re.sub(r"^[ \t]*[^ \t]*", "", rest, count=1)
    return rest[1:]


def _line(text, number):
    verb, *words = text.split()
    where = f"line {number}: "
    if verb not in VERBS:
        raise ValueError(where + f"no verb {verb}")
    least, takes = VERBS[verb]
    if (len(words) != 0) if least is None else (len(words) < least):
        raise ValueError(where + f"too few or too many words for {verb}")
    line = Line(number, verb, words, "", text)
    if takes == "rest":
        line.text = _after_words(text, 1)
    elif takes == "after name":
        line.text = _after_words(text, 2)
    if verb == "key" and words[0] not in KEYS:
        raise ValueError(where + f"no key {words[0]}")
    if verb == "courses" and len(words) % 2:
        raise ValueError(where + "a course without its credit")
    if verb == "scroll-bar" and words[0] not in ("down", "up"):
        raise ValueError(where + "the scroll bar is clicked down or up")
    if verb == "only" and not set(words) <= TOOLKITS:
        raise ValueError(where + f"no toolkit among {words}")
    numbers = words[:2] if verb == "tab-rows" else words[:1] if verb in ("wheel", "count",
                                                                          "rows") else []
    for word in numbers:
        if not re.fullmatch(r"-?[0-9]+", word):
            raise ValueError(where + f"not a number: {word}")
    return line


def rows(toolkit, path=TABLE):
    """The rows of the table that are played on toolkit."""
    table = []
    with open(path, encoding="utf-8") as lines:
        for number, text in enumerate(lines, 1):
            text = text.strip(" \t\r\n")
            if not text or text.startswith("#"):
                continue
            line = _line(text, number)
            if line.verb == "row":
                if not re.fullmatch(r"[A-Za-z0-9]+", line.words[0]):
                    raise ValueError(f"line {number}: a row's name is letters and digits")
                table.append(Row(line.words[0], [], []))
            elif not table:
                raise ValueError(f"line {number}: before any row")
            elif line.verb == "only":
                table[-1].toolkits = line.words
            else:
                table[-1].lines.append(line)
    return [row for row in table if not row.toolkits or toolkit in row.toolkits]


class Failed(Exception):
    pass


class _Playing:
    def __init__(self, player):
        self.player = player
        self.current = None

    def fail(self, what):
        raise Failed(f'line {self.current.number} "{self.current.source}": {what}')

    def step(self, action):
        unread = self.player.unread_message()
        if unread is not None:
            self.fail(f"a message box that no line reads is open: {unread}")
        action()

    def expect(self, problem):
        """Fails with what problem() says, unless it comes to say nothing."""
        if not self.player.eventually(lambda: not problem()):
            self.fail(problem())

    def expect_focus(self, name):
        def problem():
            focused = self.player.focused()
            return "" if focused == name else f'the focus is on "{focused}"'
        self.expect(problem)

    def expect_view(self, name, view):
        def problem():
            seen = self.player.seen(name)
            if seen is None:
                return f"{name} has no control"
            return "" if seen.view == view else f"{name} is {seen.view} in view"
        self.expect(problem)

    def expect_each(self, names, what, holds):
        for name in names:
            def problem():
                seen = self.player.seen(name)
                if seen is None:
                    return f"{name} has no control"
                return "" if holds(seen) else f"{name} is not {what}"
            self.expect(problem)

    def count(self, rows):
        self.step(lambda: self.player.type("Text1", rows))
        self.step(lambda: self.player.click("command1"))

    def line(self, line):
        self.current = line
        p, w, verb = self.player, line.words, line.verb
        steps = {
            "click": lambda: p.click(w[0]),
            "type": lambda: p.type(w[0], line.text),
            "keys": lambda: p.keys(line.text),
            "key": lambda: p.key(w[0]),
            "select": lambda: p.select(w[0]),
            "wheel": lambda: p.wheel(int(w[0])),
            "scroll-bar": lambda: p.scroll_bar(w[0] == "down"),
            "close-frame": p.close_frame,
            "clear-clipboard": p.clear_clipboard,
        }
        if verb in steps:
            self.step(steps[verb])
        elif verb == "count":
            self.count(w[0])
        elif verb == "courses":
            self.count(str(len(w) // 2))
            for i in range(len(w) // 2):
                self.step(lambda: p.type(f"Text2_{i}", w[2 * i]))
                self.step(lambda: p.type(f"Text3_{i}", w[2 * i + 1]))
            self.step(lambda: p.click("Command3"))
        elif verb in ("tab", "shift-tab"):
            for name in w:
                self.step(lambda: p.key("Tab" if verb == "tab" else "Shift+Tab"))
                self.expect_focus(name)
        elif verb == "tab-rows":
            for row in range(int(w[0]), int(w[1]) + 1):
                for column in w[2:]:
                    self.step(lambda: p.key("Tab"))
                    self.expect_focus(f"{column}_{row}")
                    self.expect_view(f"{column}_{row}", "whole")
        else:
            self.expectation(line)

    def expectation(self, line):
        p, w, verb = self.player, line.words, line.verb
        states = {"enabled": lambda s: s.enabled, "disabled": lambda s: not s.enabled,
                  "shown": lambda s: s.shown, "hidden": lambda s: not s.shown,
                  "read-only": lambda s: s.read_only, "editable": lambda s: not s.read_only}
        if verb == "focus":
            self.expect_focus(w[0])
        elif verb in ("text", "tooltip"):
            def problem():
                seen = p.seen(w[0])
                if seen is None:
                    return f"{w[0]} has no control"
                shown, what = (seen.text, "it") if verb == "text" else (seen.tool_tip,
                                                                          "its tooltip")
                return "" if shown == line.text else f'{what} reads "{shown}"'
            self.expect(problem)
        elif verb in states:
            self.expect_each(w, verb, states[verb])
        elif verb in ("in-view", "cut", "out-of-view"):
            view = {"in-view": "whole", "cut": "part", "out-of-view": "out"}[verb]
            for name in w:
                self.expect_view(name, view)
        elif verb == "absent":
            for name in w:
                self.expect(lambda: f"{name} has a control" if p.seen(name) else "")
        elif verb == "rows":
            self.expect(lambda: "" if p.rows() == int(w[0])
                        else f"the table has {p.rows()} rows")
        elif verb == "events":
            ran = p.handlers()
            if ran is not None and ran != w:
                self.fail(f"the handlers that ran: {' '.join(ran) or 'none'}")
        elif verb == "message":
            self.expect(lambda: "" if p.unread_message() is not None
                        else "no message box was shown")
            wrong = p.read_message(line.text)
            if wrong:
                self.fail(wrong)
        elif verb == "clipboard":
            self.expect(lambda: "" if p.clipboard() == line.text
                        else f'the clipboard holds "{p.clipboard()}"')
        elif verb == "selected":
            self.expect(lambda: "" if p.selection(w[0]) == line.text
                        else f'"{p.selection(w[0])}" is selected')
        elif verb == "closed":
            self.expect(lambda: "" if p.closed() else "the window is still open")


def play(row, player):
    """Plays the row: "" where every line held, otherwise the first that did not, with what
    the window showed instead."""
    playing = _Playing(player)
    try:
        for line in row.lines:
            playing.line(line)
        unread = player.unread_message()
        if unread is not None:
            raise Failed(f"a message box that no line reads: {unread}")
    except Failed as failed:
        return str(failed)
    except Exception as error:  # a player's own, as a control not found
        return f'line {playing.current.number} "{playing.current.source}": {error!r}'
    return ""
