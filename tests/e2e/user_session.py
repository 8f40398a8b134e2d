# SPDX-License-Identifier: MIT
"""A user's session with the real program: a real X server, the mouse and the keyboard
through xdotool, and the window read through its accessibility tree, each control found at
its place. Run by run_user_session.sh, which provides the X server and the accessibility bus.
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib
from session import check, eventually, failures, finish, time_limit

PROGRAM = sys.argv[1]
time_limit(150)


# How long a start may take before it counts as hung: the sanitizers' build on a busy machine
# takes several seconds to show its window.
def wait_for(find, what, timeout=30.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        dispatch()
        found = find()
        if found:
            return found
        time.sleep(0.1)
    raise SystemExit(f"FAIL: timed out waiting for {what}")


def dispatch():
    """Runs what the accessibility bus has sent meanwhile: once a listener is registered, the
    desktop's list of programs follows the bus's signals, which wait for the main loop."""
    while GLib.MainContext.default().iteration(False):
        pass


def application():
    # The program's own process: the registry may still list the one that has just ended, by
    # the same name, while the next one starts.
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "weighted-score" and app.get_process_id() == program.pid:
            return app
    return None


def nodes(root):
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        stack.extend(child for child in node)


def in_order(node):
    """The node and everything under it, in the order a screen reader meets them."""
    if node is None:
        return
    yield node
    for child in node:
        yield from in_order(child)


def find(role, name, root=None):
    root = root or application()
    if root is None:
        return None
    for node in nodes(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def focused(node):
    return node is not None and node.getState().contains(pyatspi.STATE_FOCUSED)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def px(twips):
    return (twips + 7) // 15


def place(left, top, width, height):
    return (px(left), px(top), px(left + width) - px(left), px(top + height) - px(top))


def labelled_by(node):
    """The names of what the node is labelled by, as a screen reader reads them with it."""
    return [relation.getTarget(i).name for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(relation.getNTargets())]


class Heard:
    """The events of some kinds that reach a listener on the accessibility bus, as a screen
    reader's do: (type, role, name, detail1) of each."""

    def __init__(self, *kinds):
        self.events, self._kinds = [], kinds
        pyatspi.Registry.registerEventListener(self._note, *kinds)

    def _note(self, event):
        try:
            self.events.append((event.type, event.source.getRoleName(), event.source.name,
                                event.detail1))
        except Exception:  # a source gone meanwhile
            pass

    def wait(self, heard, timeout=5.0):
        """Whether an event for which heard() holds comes within the timeout."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            dispatch()
            if any(heard(e) for e in self.events):
                return True
            time.sleep(0.05)
        return False

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._note, *self._kinds)


def click(node):
    x, y, w, h = extents(node)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"],
                   check=True)
    time.sleep(0.3)


def type_into(node, text):
    """Types like a user who looks at the field: xdotool types characters outside the
    keyboard map by remapping a key for each, which a busy X server can miss, so a field that
    does not read as typed is typed again."""
    for _ in range(3):
        click(node)
        subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "30", "--", text], check=True)
        time.sleep(0.2)
        if text_of(node) == text:
            return
    failures.append(f"could not type {text!r}")


def clipboard():
    found = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                           text=True, timeout=5)
    return found.stdout if found.returncode == 0 else ""


def set_clipboard(text):
    """xclip keeps serving the text until another program takes the clipboard."""
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text, text=True, check=True)


def select_by_mouse(node):
    x, y, w, h = extents(node)
    for step in (["mousemove", str(x + 1), str(y + h // 2), "mousedown", "1"],
                 ["mousemove", str(x + w // 2), str(y + h // 2)],
                 ["mousemove", str(x + w - 1), str(y + h // 2), "mouseup", "1"]):
        subprocess.run(["xdotool"] + step, check=True)
        time.sleep(0.2)


def window_of(pid):
    """The X window the program shows, found from outside."""
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                            capture_output=True, text=True).stdout.split()
    return window[0] if window else None


def window_icons(pid):
    """The icons the window hands the window manager (_NET_WM_ICON), read from outside with
    xprop: a list of (width, height, ARGB pixels)."""
    window = window_of(pid)
    if not window:
        return []
    out = subprocess.run(["xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c",
                          "_NET_WM_ICON"],
                         capture_output=True, text=True).stdout
    if "=" not in out:
        return []
    numbers = [int(n) for n in out.split("=", 1)[1].split(",")]
    icons = []
    while len(numbers) >= 2:
        width, height = numbers[:2]
        icons.append((width, height, numbers[2:2 + width * height]))
        numbers = numbers[2 + width * height:]
    return icons


program = subprocess.Popen([PROGRAM])
wait_for(lambda: find("push button", "确定"), "the window")

# The title bar's icon and the task switcher's larger one, each the drawing of a sheet: opaque
# where the sheet is, clear in the corners around it.
icons = {(width, height): pixels
         for width, height, pixels in wait_for(lambda: window_icons(program.pid), "its icon")}
check({(16, 16), (32, 32)} <= set(icons) and any(w >= 64 for w, _ in icons),
      f"the window hands over its icon at 16, 32 and 64 or more pixels, found {sorted(icons)}")
for (width, _), pixels in icons.items():
    check(pixels[0] >> 24 == 0 and any(p >> 24 == 0xFF for p in pixels),
          f"the {width}-pixel icon is the drawing")
# The least size it asks the window manager for (WM_NORMAL_HINTS) is the layout's client area,
# so that shrinking the frame loses none of it.
hints = subprocess.run(["xprop", "-id", window_of(program.pid), "WM_NORMAL_HINTS"],
                       capture_output=True, text=True).stdout
least = re.search(r"minimum size: (\d+) by (\d+)", hints)
check(least is not None and (int(least[1]), int(least[2])) == (px(10155), px(7575)),
      f"the window may be made no smaller than its layout, found {least and least[0]}")
# The icon costs the start no SVG library: its renderings are PNG, read by Qt itself.
with open(f"/proc/{program.pid}/maps") as maps:
    svg = sorted({line.split()[-1] for line in maps if "Qt6Svg" in line or "/libqsvg" in line})
check(not svg, f"the program maps neither Qt's SVG library nor its SVG plugins, found {svg}")

# The first state: every control where the layout puts it.
FIRST_STATE = [
    ("label", "课程数：", place(210, 105, 1275, 330)),
    ("text", "课程数", place(1575, 105, 1380, 435)),
    ("push button", "确定", place(3255, 105, 1275, 435)),
    ("push button", "准备计算", place(5250, 1050, 960, 330)),
    ("push button", "退出", place(9135, 0, 960, 435)),
    ("text", "第1门课程名", place(1050, 1050, 1275, 330)),
    ("label", "课程名：", place(210, 1110, 855, 225)),
    ("text", "第1门学分", place(2940, 1050, 750, 330)),
    ("label", "学分", place(3045, 735, 435, 225)),
    ("label", "绩点", place(3990, 735, 435, 225)),
    ("push button", "课程学分修改", place(6615, 1050, 1275, 330)),
    ("push button", "=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%",
     place(5250, 2625, 2850, 750)),
    ("push button", "CE", place(5250, 3780, 1275, 690)),
]
for role, name, where in FIRST_STATE:
    node = find(role, name)
    check(node is not None, f"{role} {name!r} is in the window")
    if node is not None:
        check(extents(node) == where, f"{name!r} at {where}, found at {extents(node)}")
check(find("label", "输入成绩") is None or extents(find("label", "输入成绩"))[2] == 0,
      "the score header starts hidden")

# A negative count: the one message of its own, with its OK button in Chinese.
type_into(find("text", "课程数"), "-2")
click(find("push button", "确定"))
dialog = wait_for(lambda: find("dialog", "错误") or find("alert", "错误"), "the error message")
check(find("label", "课程数不能小于0", dialog) is not None, "the message says 课程数不能小于0")
ok = find("push button", "确定", dialog) or find("push button", "OK", dialog)
check(ok is not None and ok.name == "确定", "the message's button reads 确定")
click(ok)
wait_for(lambda: not (find("dialog", "错误") or find("alert", "错误")), "the message to close")
eventually(lambda: find("text", "第2门课程名") is None, "a negative count adds no row")

# The typical run, by mouse and keyboard.
type_into(find("text", "课程数"), "3")
click(find("push button", "确定"))
wait_for(lambda: find("text", "第3门课程名"), "the third row")
for i in range(3):
    entry = find("text", f"第{i + 1}门课程名")
    check(extents(entry) == place(1050, 1050 + 430 * i, 1275, 330), f"row {i + 1} in its place")
courses = [("高等数学", "4", "92", "4"), ("大学英语", "3", "84", "3.3"), ("程序设计", "2", "76", "2.7")]
for i, (name, credit, _, _) in enumerate(courses):
    entry = find("text", f"第{i + 1}门课程名")
    if i == 0:
        # A screen reader's edit through AT-SPI reaches the sheet as typing does.
        entry.queryEditableText().setTextContents(name)
        eventually(lambda: text_of(entry) == name, "a screen reader sets the first name")
    else:
        type_into(entry, name)
    type_into(find("text", f"第{i + 1}门学分"), credit)
# 准备计算 by the keyboard, and Enter pressed twice out of habit: the second goes to the first
# score field, which Enter leaves alone, and not to 退出.
click(find("text", "课程数"))
subprocess.run(["xdotool", "key", "Tab"], check=True)  # past 确定, disabled by now
eventually(lambda: focused(find("push button", "准备计算")), "Tab from 课程数 reaches 准备计算")
subprocess.run(["xdotool", "key", "--delay", "300", "Return", "Return"], check=True)
time.sleep(0.5)
if program.poll() is not None:
    raise SystemExit("FAIL: Enter twice on 准备计算 ended the program")
eventually(lambda: focused(find("text", "第1门成绩")), "the focus is in the first score field")
# A score field is heard as the score of its course, the course's name read after it, and so
# are the credit and the grade point; each is labelled by its column's header.
for role, name, description, header in [("text", "第2门成绩", "大学英语", "输入成绩"),
                                         ("text", "第2门学分", "大学英语", "学分"),
                                         ("text", "第2门绩点", "大学英语", "绩点")]:
    node = find(role, name)
    check(node is not None and node.description == description,
          f"{name} is described as {description}: {node and node.description!r}")
    check(node is not None and labelled_by(node) == [header],
          f"{name} is labelled by its header {header}: {node and labelled_by(node)}")
for i, (name, _, score, _) in enumerate(courses):
    eventually(lambda: find("label", name) is not None, f"the caption of row {i + 1} reads {name}")
    type_into(find("text", f"第{i + 1}门成绩"), score)
# The result, which has no focus, is a notification: shown again with each new figure, the
# one change of such a control that a screen reader on AT-SPI speaks.
heard = Heard("object:state-changed:showing", "object:property-change:accessible-name")
formula = find("push button", "=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%")
click(formula)
eventually(lambda: find("notification", "60.6964871024839") is not None,
           "the result reads 60.6964871024839, a notification")
check(heard.wait(lambda e: e == ("object:state-changed:showing", "notification",
                                 "60.6964871024839", 1)),
      f"the result shows as a notification, announced: {heard.events}")
heard.close()
# The formula button keeps the focus, and the copy keys there copy the whole result.
check(focused(formula), "the formula button keeps the focus after computing")
for keys in ("ctrl+c", "ctrl+Insert"):
    set_clipboard("before")
    subprocess.run(["xdotool", "key", keys], check=True)
    eventually(lambda: clipboard() == "60.6964871024839",
               f"{keys} on the formula button copies the whole result")
for i, (_, _, _, grade_point) in enumerate(courses):
    check(text_of(find("text", f"第{i + 1}门绩点")) == grade_point,
          f"row {i + 1} weighs with grade point {grade_point}")
check(find("label", "输入成绩") is not None, "the score header is shown")
# The result, selected with the mouse, is what Ctrl+C in the focused score field copies, and
# then nothing once a click into the field has dropped it.
third = find("text", "第3门成绩")
click(third)
select_by_mouse(find("notification", "60.6964871024839"))
eventually(lambda: focused(third), "selecting the result leaves the focus in the score field")
set_clipboard("before")
subprocess.run(["xdotool", "key", "ctrl+c"], check=True)
eventually(lambda: clipboard() == "60.6964871024839", "Ctrl+C copies the selected result")
set_clipboard("before")
click(third)
subprocess.run(["xdotool", "key", "ctrl+c"], check=True)
time.sleep(0.3)
check(clipboard() == "before", "after a click into the field Ctrl+C copies no result")
grade_point = find("text", "第1门绩点")
grade_point.queryEditableText().setTextContents("9")
time.sleep(0.3)
check(text_of(grade_point) == "4", "a screen reader cannot write into a grade point")



def close(program):
    click(find("push button", "退出"))
    try:
        program.wait(timeout=5)
    except subprocess.TimeoutExpired:
        program.kill()
        failures.append("退出 ends the program")


close(program)

# Forty rows, more than the window shows: reached row by row with Tab, and the last one read
# back through the accessibility tree, which holds only the rows in view.
program = subprocess.Popen([PROGRAM])
wait_for(lambda: find("push button", "确定"), "the window again")
type_into(find("text", "课程数"), "40")
click(find("push button", "确定"))
# Qt's bridge gives a scroll area the role of a filler; its description holds the row count.
table = wait_for(lambda: find("filler", "课程表"), "the course table")
eventually(lambda: table.description == "共40门课程", "the table says it has 40 rows")
check(find("text", "第40门课程名") is None, "row 40 has no controls while out of view")
click(find("text", "第1门课程名"))
subprocess.run(["xdotool", "key", "--delay", "40"] + ["Tab"] * 79, check=True)
last = wait_for(lambda: find("text", "第40门学分"), "row 40 in view")
eventually(lambda: focused(last), "Tab reaches row 40")
_, client_top, _, _ = extents(find("push button", "退出"))
_, top, _, height = extents(find("text", "第40门课程名"))
check(client_top + px(1050) <= top and top + height <= client_top + px(7575),
      f"row 40 is scrolled into view, found at {top}")
check(find("text", "第1门课程名") is None, "row 1 left the tree when scrolled out")
# Tab scrolled the rows in one by one: a screen reader still meets them in the rows' order.
met = [int(node.name[1:-4]) for node in in_order(table)
       if node.getRoleName() == "text" and node.name.startswith("第") and node.name.endswith("门课程名")]
check(len(met) > 1 and met == sorted(met),
      f"a screen reader meets the course fields in the rows' order: {met}")
type_into(find("text", "第40门课程名"), "末行")
check(text_of(find("text", "第40门课程名")) == "末行", "row 40 reads as typed")
# Page Up moves the focus fifteen rows up the column, scrolled into view, down to the first.
for row in (25, 10, 1):
    subprocess.run(["xdotool", "key", "Prior"], check=True)
    eventually(lambda: find("text", f"第{row}门课程名") is not None
               and focused(find("text", f"第{row}门课程名")), f"Page Up reaches row {row}")
close(program)

finish()
