# SPDX-License-Identifier: MIT
"""Captions as headless Chromium draws them on the desktop arrangement, read from its
screenshots: a course name wider than its caption shows the one line that fits, ended by an
ellipsis, with nothing drawn below the caption's box, and the whole name as its tooltip (the
title); CE's caption, larger than its button's line, stands whole inside the button.

usage: web_captions.py FOLDER (the folder of index.html, index.js and index.wasm)
"""
import base64
import struct
import sys
import zlib

import web_page
from session import check, eventually, finish, time_limit
from web_page import chromium, served

FOLDER = sys.argv[1]
LONG_NAME = "毛泽东思想和中国特色社会主义理论体系概论"
time_limit(120)


def gray_rows(png):
    """The rows of an 8-bit RGB or RGBA PNG, as Chromium writes its screenshots, each a list of
    the pixels' grays."""
    width, height, depth, colour = struct.unpack(">IIBB", png[16:26])
    assert depth == 8 and colour in (2, 6), "an 8-bit RGB or RGBA image"
    data, at = b"", 8
    while at < len(png):
        size, kind = struct.unpack(">I4s", png[at:at + 8])
        if kind == b"IDAT":
            data += png[at + 8:at + 8 + size]
        at += 12 + size
    raw = zlib.decompress(data)
    step = 3 if colour == 2 else 4
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):  # the PNG filters, undone
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                best = min((abs(p - left), 0, left), (abs(p - up), 1, up),
                           (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + best) & 0xFF
        rows.append([(line[x] * 299 + line[x + 1] * 587 + line[x + 2] * 114) // 1000
                     for x in range(0, stride, step)])
        previous = line
    return rows


def screen(left, top, width, height):
    """The page's grays in that box of CSS pixels, at one device pixel each."""
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {
        "format": "png", "clip": {"x": left, "y": top, "width": width, "height": height,
                                  "scale": 1}})
    return gray_rows(base64.b64decode(shot["data"]))


def ink(rows, darker_than):
    """The box (left, top, right, bottom, inclusive) round the pixels darker than the gray
    given, or None."""
    found = [(x, y) for y, row in enumerate(rows) for x, g in enumerate(row) if g < darker_than]
    if not found:
        return None
    xs, ys = [x for x, _ in found], [y for _, y in found]
    return min(xs), min(ys), max(xs), max(ys)


def box(name):
    return driver.execute_script(
        "const r = arguments[0].getBoundingClientRect();"
        "return [Math.round(r.left), Math.round(r.top), Math.round(r.width),"
        " Math.round(r.height)];", control(name))


with served(FOLDER) as root, chromium() as driver:
    control, focused_name, _ = web_page.finders(driver)
    driver.get(root + "index.html")
    eventually(lambda: control("Text1") is not None, "the window opens")

    def type_into(name, text):
        control(name).click()
        control(name).send_keys(text)

    type_into("Text1", "2")
    control("command1").click()
    eventually(lambda: focused_name() == "Text2_0", "确定 applies the count")
    for i, (name, credit) in enumerate([(LONG_NAME, "3"), ("高数", "4")]):
        type_into(f"Text2_{i}", name)
        type_into(f"Text3_{i}", credit)
    control("Command3").click()
    eventually(lambda: control("Label2_0").get_property("textContent") == LONG_NAME,
               "the caption holds the whole name")
    check(control("Label2_0").get_attribute("title") == LONG_NAME,
          f"its tooltip is the whole name: {control('Label2_0').get_attribute('title')!r}")
    driver.execute_script("document.activeElement.blur()")  # no caret drawn near the captions

    left, top, width, height = box("Label2_0")
    em = 12  # 9 pt
    # Down to the next row's caption, left of the name's field: the caption's own box and what
    # lies below it.
    field_left = box("Text2_0")[0]
    next_top = box("Label2_1")[1]
    face = screen(left, top, field_left - left, next_top - top)
    drawn = ink(face, 160)
    check(drawn is not None and drawn[3] < em,
          f"the caption's ink stays on its first line, {em} px high: {drawn}")
    check(drawn is not None and drawn[2] >= width - em,
          f"the line runs to the caption's right edge ({width} px): {drawn}")
    if drawn is not None:
        last = ink([row[drawn[2] - em // 2 + 1:drawn[2] + 1] for row in face], 160)
        check(last is not None and last[3] - last[1] + 1 <= em // 4,
              f"the line ends in an ellipsis, dots a few pixels high: {last}")

    left, top, width, height = box("Command5")
    drawn = ink(screen(left, top, width, height), 96)  # black ink, far darker than the frame
    check(drawn is not None and drawn[1] >= 2 and drawn[3] <= height - 3,
          f"CE's ink stands inside its {height}-px button: {drawn}")
    check(drawn is not None and abs(drawn[1] - (height - 1 - drawn[3])) <= 2,
          f"CE's ink is centred in its button: {drawn}")
finish()
