#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A user's session on the Windows program under Wine: xdotool moves the mouse, clicks and
types on the X server the program's window is on, and a small Win32 reader of ours, run in
the same Wine prefix, reads the window from outside the program (its controls' places, texts
and states, the focus, a message box, the text boxes' names and descriptions as a screen reader
hears them, and the events a screen reader's hook gets), since Wine offers no accessibility
tree to Linux; the clipboard is read with xclip, which Wine's clipboard is shared with.

usage: win32_session.py WINE_RUN PROGRAM READER
with WINEPREFIX and WS_DISPLAY_FILE set as for the window's other tests."""
import os
import select
import subprocess
import sys
import time

from session import check, finish

WINE_RUN, PROGRAM, READER = sys.argv[1:4]
with open(os.environ["WS_DISPLAY_FILE"]) as f:
    X_ENV = dict(os.environ, DISPLAY=":" + f.read().split()[0])


class Window:
    """What the reader saw, at one moment."""

    def __init__(self, lines):
        self.controls, self.boxes, self.focus, self.client, self.names = {}, [], None, None, {}
        self.descriptions = {}
        self.children = []  # the table's, as a screen reader meets them
        for line in lines:
            fields = line.split("\t")
            if fields[0] == "window":
                self.client = tuple(int(v) for v in fields[2:6])
            elif fields[0] == "control":
                name, *rect, visible, enabled, text = fields[1:] + [""] * (8 - len(fields[1:]))
                self.controls[name] = dict(rect=tuple(int(v) for v in rect),
                                           visible=visible == "1", enabled=enabled == "1",
                                           text=text)
            elif fields[0] == "focus":
                self.focus = fields[1]
            elif fields[0] == "accessible":
                self.names[fields[1]] = fields[2] if len(fields) > 2 else ""
                self.descriptions[fields[1]] = fields[3] if len(fields) > 3 else ""
            elif fields[0] == "child":
                self.children.append(fields[1] if len(fields) > 1 else "")
            elif fields[0] == "box":
                self.boxes.append((fields[1], fields[2] if len(fields) > 2 else ""))

    def text(self, name):
        return self.controls[name]["text"] if name in self.controls else None

    def shown(self, name):
        return name in self.controls and self.controls[name]["visible"]

    def place(self, name):
        """In the window's client pixels."""
        left, top, right, bottom = self.controls[name]["rect"]
        return (left - self.client[0], top - self.client[1], right - left, bottom - top)


def read(names=False):
    """With names, also what a screen reader hears for each text box. A reader that finds no
    desktop starts Wine's desktop process, which inherits its error output and keeps it open
    until the desktop goes: that output is not waited for."""
    try:
        result = subprocess.run([WINE_RUN, READER] + (["names"] if names else []),
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                check=False, timeout=30)
    except subprocess.TimeoutExpired:
        return None
    return Window(result.stdout.splitlines()) if result.returncode == 0 else None


def listen():
    """A screen reader's WinEvent hook on the program, from another process, listening once
    this returns."""
    # Unbuffered, so that what select() finds waiting is all there is: no line waits in a
    # buffer of ours.
    listener = subprocess.Popen([WINE_RUN, READER, "events", "120"], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, bufsize=0)
    check(listener.stdout.readline().decode().strip() == "listening", "a reader's hook listens")
    return listener


def heard_by(listener, wanted, timeout=30.0):
    """(event, control) of what the hook heard until it had heard all it was wanted to, or
    the time ran out; the hook is stopped then."""
    heard, end = [], time.monotonic() + timeout
    while not set(wanted) <= set(heard) and time.monotonic() < end:
        if select.select([listener.stdout], [], [], 0.2)[0]:
            line = listener.stdout.readline().decode()
            if not line:
                break
            if line.startswith("event\t"):
                heard.append(tuple(line.rstrip("\n").split("\t")[1:3]))
    listener.kill()
    listener.wait()
    return heard


def clipboard():
    found = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=X_ENV,
                           capture_output=True, text=True, timeout=5)
    return found.stdout if found.returncode == 0 else ""


def set_clipboard(text):
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=X_ENV, input=text, text=True,
                   check=True)


def wait(condition, timeout):
    """The window once the condition holds, or None."""
    end = time.monotonic() + timeout
    while True:
        window = read()
        if window is not None and condition(window):
            return window
        if time.monotonic() > end:
            return None
        time.sleep(0.2)


def eventually(condition, what, timeout=15.0):
    window = wait(condition, timeout)
    if window is None:
        check(False, what)
    return window


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], env=X_ENV, check=True)


def click(name):
    left, top, right, bottom = read().controls[name]["rect"]
    xdotool("mousemove", (left + right) // 2, (top + bottom) // 2, "click", 1)
    time.sleep(0.2)


def type_into(name, text, by_click=True):
    """Types like a user who looks at the field: xdotool's typing of Chinese under Wine now
    and then drops a character, so a field that does not read as typed is typed again."""
    for _ in range(4):
        if by_click:
            click(name)
        # Keys go to the focused window: Wine ignores xdotool's --window.
        xdotool("key", "End", "shift+Home", "BackSpace")
        xdotool("type", "--delay", 40, "--", text)
        if wait(lambda w: w.text(name) == text, 1.5) is not None:
            return
    check(False, f"{name} reads {text!r} as typed")


def px(twips):
    return round(twips / 15)


def place(left, top, width, height):
    return (px(left), px(top), px(left + width) - px(left), px(top + height) - px(top))


def start():
    program = subprocess.Popen([WINE_RUN, PROGRAM], stdin=subprocess.DEVNULL)
    eventually(lambda w: w.focus == "Text1", "the window opens with the focus in Text1")
    return program


def ended(program):
    try:
        program.wait(timeout=10)
        return True
    except subprocess.TimeoutExpired:
        program.kill()
        return False


# The first state: the controls where the layout puts them.
program = start()
first = read()
for name, where in [("Text1", place(1575, 105, 1380, 435)), ("command1", place(3255, 105, 1275, 435)),
                    ("Command6", place(9135, 0, 960, 435)), ("Text2_0", place(1050, 1050, 1275, 330)),
                    ("Command4", place(5250, 2625, 2850, 750))]:
    check(first.place(name) == where, f"{name} at {where}, found at {first.place(name)}")
check(not first.controls["Command3"]["enabled"], "准备计算 starts disabled")
check(not first.shown("Label5"), "the score header starts hidden")

# A negative count: the one message of its own, with the system's OK button, by keyboard.
type_into("Text1", "-2")
click("command1")
shown = eventually(lambda w: w.boxes, "the error message opens")
check(shown is not None and shown.boxes[:1] == [("错误", "课程数不能小于0")],
      f"the message reads 错误 / 课程数不能小于0: {shown.boxes if shown else None}")
xdotool("key", "Return")
after = eventually(lambda w: not w.boxes, "the message closes")
check(after is not None and after.focus == "command1", "the focus is back on 确定")
check(after is not None and "Text2_1" not in after.controls, "a negative count adds no row")

# The typical run; the last score is typed and the formula clicked directly.
type_into("Text1", "3")
click("command1")
eventually(lambda w: w.shown("Text2_2"), "three rows")
rows = read(names=True)
for name, heard in [("Text1", "课程数"), ("Text2_0", "第1门课程名"), ("Text3_2", "第3门学分")]:
    check(rows.names.get(name) == heard,
          f"a screen reader hears {name} as {heard}: {rows.names.get(name)}")
for i in range(3):
    check(rows.place(f"Text2_{i}") == place(1050, 1050 + 430 * i, 1275, 330), f"row {i + 1} in its place")
courses = [("高等数学", "4", "92", "4"), ("大学英语", "3", "84", "3.3"), ("程序设计", "2", "76", "2.7")]
for i, (name, credit, _, _) in enumerate(courses):
    type_into(f"Text2_{i}", name)
    type_into(f"Text3_{i}", credit)
# 准备计算 by the keyboard, and Enter pressed twice out of habit: the second goes to the first
# score field, which Enter leaves alone, and not to 退出.
click("Text1")
xdotool("key", "Tab")  # past 确定, disabled by now
eventually(lambda w: w.focus == "Command3", "Tab from Text1 reaches 准备计算")
xdotool("key", "--delay", 300, "Return", "Return")
time.sleep(0.5)
if program.poll() is not None:
    raise SystemExit("FAIL  Enter twice on 准备计算 ended the program")
eventually(lambda w: w.focus == "Text2_0", "the focus is in the first score field")
for i, (name, _, score, _) in enumerate(courses):
    eventually(lambda w: w.text(f"Label2_{i}") == name, f"the caption of row {i + 1} reads {name}")
    type_into(f"Text2_{i}", score)
# A score field is heard as the score of its course, and each field of the row is described by
# the course's name.
scores = read(names=True)
for name, heard_as, described in [("Text2_1", "第2门成绩", "大学英语"), ("Text3_1", "第2门学分", "大学英语"),
                                  ("Text4_1", "第2门绩点", "大学英语")]:
    check(scores.names.get(name) == heard_as and scores.descriptions.get(name) == described,
          f"a screen reader hears {name} as {heard_as}, described as {described}: "
          f"{scores.names.get(name)} / {scores.descriptions.get(name)}")
# The result, which never has the focus, tells a reader's hook of its new name and of a change
# of its live region.
hook = listen()
click("Command4")
done = eventually(lambda w: w.text("Label6") == "60.6964871024839", "the result reads 60.6964871024839")
for i, (_, _, _, grade_point) in enumerate(courses):
    check(done.text(f"Text4_{i}") == grade_point, f"row {i + 1} weighs with grade point {grade_point}")
announced = [("800c", "Label6"), ("8019", "Label6")]  # a change of its name, of its live region
events = heard_by(hook, announced)
check(set(announced) <= set(events),
      f"the new result is a change of its name and of its live region to a reader: {events}")
# The formula button keeps the focus, and the copy keys there copy the whole result.
check(done.focus == "Command4", f"the formula button keeps the focus: {done.focus}")
for keys in ("ctrl+c", "ctrl+Insert"):
    set_clipboard("before")
    xdotool("key", keys)
    if wait(lambda w: clipboard() == "60.6964871024839", 5) is None:
        check(False, f"{keys} on the formula button copies the whole result: {clipboard()!r}")
click("Command6")
check(ended(program), "退出 ends the program")

# Forty rows, filled in by Tab alone; the row in focus is scrolled into view.
program = start()
type_into("Text1", "40")
click("command1")
# Only the rows in view have controls: the first fifteen now, the last ones at the end.
eventually(lambda w: w.shown("Text2_14") and not w.shown("Text2_39"), "forty rows, the first in view")
click("Text2_0")
for i in range(40):
    type_into(f"Text2_{i}", f"课{i + 1}" if i % 10 == 0 else f"course {i + 1}", by_click=False)
    xdotool("key", "Tab")
    type_into(f"Text3_{i}", str(1 + i % 4), by_click=False)
    xdotool("key", "Tab")
    if i < 39:
        seen = eventually(lambda w: w.focus == f"Text2_{i + 1}", f"Tab goes on to row {i + 2}")
        if seen is not None and seen.focus == f"Text2_{i + 1}":
            top = seen.place(f"Text2_{i + 1}")[1]
            if not (px(1050) <= top <= seen.client[3] - seen.client[1] - px(330)):
                check(False, f"row {i + 2} in view when Tab reaches it (top {top})")
filled = read(names=True)
check(filled is not None and filled.names.get("Text2_39") == "第40门课程名",
      "a screen reader hears the last row's course field, in a cell bound to it on the way, "
      f"as 第40门课程名: {filled.names.get('Text2_39') if filled else None}")
# Tab scrolled the rows in one by one: a screen reader still meets them in the rows' order.
met = [int(name[1:-4]) for name in (filled.children if filled else [])
       if name.startswith("第") and name.endswith("门课程名")]
check(len(met) > 1 and met == sorted(met),
      f"a screen reader meets the course fields in the rows' order: {met}")
in_view = [i for i in range(40) if filled is not None and f"Text3_{i}" in filled.controls]
check(39 in in_view and all(filled.text(f"Text3_{i}") == str(1 + i % 4) for i in in_view),
      "every credit in view at the end reads as typed, the last row's too")
click("Command3")
# The focus goes to the first score field, and the table scrolls back to it.
prepared = eventually(lambda w: w.focus == "Text2_0" and w.text("Label2_0") == "课1",
                      "准备计算 gives the focus to the first score field")
check(prepared is not None and prepared.place("Text2_0") == place(1050, 1050, 1275, 330),
      f"the first row is scrolled back into view: {prepared.place('Text2_0') if prepared else None}")
# The wheel over the table brings the last row in, its name moved into its caption.
left, top, right, bottom = read().controls["Label2_5"]["rect"]
xdotool("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "--repeat", 30, "--delay", 50, 5)
eventually(lambda w: w.text("Label2_39") == "course 40", "the last caption reads course 40")
click("Command6")
check(ended(program), "退出 ends the program from forty rows")

finish()
