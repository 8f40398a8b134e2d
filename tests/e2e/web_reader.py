# SPDX-License-Identifier: MIT
"""What a screen reader hears on the page, read from Chromium's accessibility tree in headless
Chromium: each field of the course table with its column's header, its name and its
description, while the courses are typed and while the scores are; the table's rows as a table
of rows counted among all of them, only those in view present, at the top of forty rows, in
the middle and at the end; and the result as a polite live region, there before the first
figure, holding each new one.

The tree Chromium hands the DevTools protocol gives roles, names, descriptions and a live
region's settings, not a row's index or the table's count of rows: those are read from the DOM
element of each row and table the tree holds.

usage: web_reader.py FOLDER (the folder of index.html, index.js and index.wasm)
"""
import sys

from selenium.webdriver.common.keys import Keys

import web_page
from session import check, eventually, finish, time_limit
from web_page import chromium, served

FOLDER = sys.argv[1]
time_limit(240)


class Node:
    """A node of the tree that is not ignored, under the nearest such node above it."""
    def __init__(self, raw):
        def value(key):
            return (raw.get(key) or {}).get("value", "")
        self.role, self.name, self.description = value("role"), value("name"), value("description")
        self.properties = {p["name"]: p["value"].get("value") for p in raw.get("properties", [])}
        self.dom = raw.get("backendDOMNodeId")
        self.children = []

    def all(self, role):
        """The nodes of this role below this one, in reading order."""
        found = []
        for child in self.children:
            found += ([child] if child.role == role else []) + child.all(role)
        return found

    def text(self):
        return "".join(n.name for n in self.all("StaticText"))


def tree():
    raw = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    by_id = {node["nodeId"]: node for node in raw}

    def below(node_id, parent):
        node = by_id.get(node_id)
        if node is None:
            return
        if not node.get("ignored"):
            parent.children.append(Node(node))
            parent = parent.children[-1]
        for child in node.get("childIds", []):
            below(child, parent)
    root = Node({})
    below(raw[0]["nodeId"], root)
    return root


def attribute(node, name):
    """An attribute of the DOM element behind a node of the tree."""
    attributes = driver.execute_cdp_cmd("DOM.describeNode", {"backendNodeId": node.dom})[
        "node"].get("attributes", [])
    return dict(zip(attributes[::2], attributes[1::2])).get(name)


def table():
    tables = tree().all("table")
    return tables[0] if len(tables) == 1 else None


def heard(course_table):
    """Each field of the table as a reader meets it: the header of its column (the cell in the
    header row at its place in its row), its name and its description."""
    head, *rows = course_table.all("row")
    headers = [cell.name for cell in head.children]
    fields = []
    for row in rows:
        for column, cell in enumerate(row.children):
            for box in cell.all("textbox"):
                fields.append((headers[column] if column < len(headers) else None, box.name,
                               box.description))
    return fields


def rows_in_view(course_table):
    """The table's rows below its header row, by their indices among all its rows."""
    return [int(attribute(row, "aria-rowindex")) for row in course_table.all("row")[1:]]


def status():
    found = tree().all("status")
    return found[0] if len(found) == 1 else None


def type_into(name, text):
    field = control(name)
    field.click()
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(text)


def open_page():
    driver.get(root + "index.html")
    eventually(lambda: control("Text1") is not None, "the window opens")


def scroll_table(to):
    driver.execute_script(f"const t = document.querySelector('.ws-table'); t.scrollTop = {to};")


with served(FOLDER) as root, chromium() as driver:
    control, focused_name, value = web_page.finders(driver)
    courses = web_page.COURSES
    open_page()

    # The result's live region is there, empty, before there is a figure: a reader announces
    # a change only in a region it already knows.
    before = status()
    check(before is not None and before.text() == "", "an empty status stands for the result")
    check(before is not None and before.properties.get("live") == "polite"
          and before.properties.get("atomic") is True,
          f"the status is a polite live region, read whole: {before and before.properties}")

    # Course entry: the name field is the course's name, the credit is described by the name
    # typed beside it; the score's header is hidden, as on the screen.
    type_into("Text1", str(len(courses)))
    control("command1").click()
    eventually(lambda: focused_name() == "Text2_0", "确定 applies the count")
    type_into("Text2_0", courses[0][0])
    type_into("Text3_0", courses[0][1])
    course_table = table()
    check(course_table is not None and course_table.name == "课程表",
          "one table, the course table (not a grid, which would promise the arrow keys)")
    head = course_table.all("row")[0]
    check([(c.role, c.name) for c in head.children] ==
          [("cell", ""), ("columnheader", ""), ("columnheader", "学分"),
           ("columnheader", "绩点")],
          f"the header row heads the columns: {[(c.role, c.name) for c in head.children]}")
    check(attribute(head, "aria-rowindex") == "1", "the header row is the table's first")
    check(attribute(course_table, "aria-rowcount") == str(len(courses) + 1),
          "the table counts its rows and its header row")
    expected = [("", "第1门课程名", ""), ("学分", "第1门学分", courses[0][0])]
    for i in range(2, len(courses) + 1):
        expected += [("", f"第{i}门课程名", ""), ("学分", f"第{i}门学分", "")]
    check(heard(course_table) == expected,
          f"the fields while courses are typed: {heard(course_table)}")

    # Score entry: each field names its course's score, credit or grade point, described by
    # the course's name, under its column's header.
    for i, (name, credit, _, _) in enumerate(courses[1:], 1):
        type_into(f"Text2_{i}", name)
        type_into(f"Text3_{i}", credit)
    control("Command3").click()
    eventually(lambda: focused_name() == "Text2_0", "准备计算 asks for scores")
    expected = []
    for i, (name, _, _, _) in enumerate(courses, 1):
        expected += [("输入成绩", f"第{i}门成绩", name), ("学分", f"第{i}门学分", name),
                     ("绩点", f"第{i}门绩点", name)]
    check(heard(table()) == expected, f"the fields while scores are typed: {heard(table())}")

    # The figure computed arrives in the live region that was there: the same element.
    for i, (_, _, score, _) in enumerate(courses):
        type_into(f"Text2_{i}", score)
    control("Command4").click()
    eventually(lambda: control("Label6").text == web_page.RESULT, "the result is computed")
    after = status()
    check(after is not None and after.text() == web_page.RESULT and after.dom == before.dom,
          f"the status holds the result: {after and after.text()!r}")
    # A new figure replaces it there.
    type_into("Text2_0", "60")
    control("Command4").click()
    eventually(lambda: status() is not None and status().text() not in ("", web_page.RESULT)
               and status().dom == before.dom, "the status holds the new figure")

    # Forty rows: only those in view are in the tree, each by its index among all the rows,
    # in their order, each field named for its own row, scrolled down and back up; and the
    # first, whose name field keeps the focus, scrolled out of view or not.
    open_page()
    type_into("Text1", "40")
    control("command1").click()
    eventually(lambda: focused_name() == "Text2_0", "确定 applies the count of 40")
    height = driver.execute_script("return document.querySelector('.ws-table').scrollHeight")
    for where, to in (("at the top", 0), ("in the middle", height // 2),
                      ("at the end", height), ("back in the middle", height // 2)):
        scroll_table(to)
        eventually(lambda: control("Text2_0" if to == 0 else "Text2_39" if to == height
                                   else "Text2_20") is not None, f"{where}: the rows in view")
        course_table = table()
        shown = rows_in_view(course_table)
        check(attribute(course_table, "aria-rowcount") == "41",
              f"{where}: the table counts 40 rows and its header row")
        run = shown if to == 0 else shown[1:]
        check(shown[:1] == [2] and 1 < len(run) < 40
              and run == list(range(run[0], run[0] + len(run))),
              f"{where}: the focused row, the rows in view one after the other: {shown}")
        check((run[:1] == [2]) == (to == 0) and (run[-1:] == [41]) == (to == height),
              f"{where}: the rows from the table's top or to its end: {shown}")
        names = [[box.name for box in row.all("textbox")] for row in course_table.all("row")[1:]]
        check(names == [[f"第{i - 1}门课程名", f"第{i - 1}门学分"] for i in shown],
              f"{where}: each row's fields named for it")

finish()
