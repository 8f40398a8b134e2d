# SPDX-License-Identifier: MIT
"""The web page on phones, in headless Chromium as a phone (Chromium's device emulation: a
mobile viewport at device scale 3, touch), upright and turned, used by taps: the arrangement
each width gets, nothing cut, no scrolling sideways, a typical run, the table swiped, a swipe
past the table's ends that moves nothing else, a turn of the phone in the middle of typing, and
a screen narrower than the narrow arrangement.

usage: web_phone.py FOLDER (the folder of index.html, index.js and index.wasm)
"""
import sys
import time

import web_page
from session import check, eventually, finish, time_limit
from web_page import chromium, hold_phone, served

FOLDER = sys.argv[1]
time_limit(240)

PHONES = [(360, 740), (390, 844)]  # CSS pixels, upright
# Where the narrow arrangement puts the controls outside the course table, in pixels from the
# form's face (its twips at 15 a pixel), and the table itself.
NARROW = {"Label1": (6, 7), "Text1": (92, 7), "command1": (191, 7), "Command6": (292, 7),
          "Command3": (14, 43), "Command2": (86, 43), "Label5": (84, 72), "Label3": (203, 72),
          "Label4": (266, 72), "Command4": (14, 387), "Command5": (211, 387),
          "Label6": (14, 444), "Label8": (14, 501), "Label7": (14, 649)}
NARROW_TABLE = (0, 93, 360, 287)


def open_page():
    driver.get(root + "index.html")
    eventually(lambda: control("Text1") is not None, "the window opens")
    eventually(lambda: focused_name() == "Text1", "the focus starts in 课程数")


def rect(element):
    return web_page.rect(driver, element)


def place(element):
    """Left and top in pixels of the form's face, and width and height, unscaled."""
    return driver.execute_script(
        "const e = arguments[0], f = document.querySelector('.ws-face'),"
        " z = parseFloat(getComputedStyle(document.querySelector('.ws-window')).zoom) || 1,"
        " r = e.getBoundingClientRect(), o = f.getBoundingClientRect();"
        "return [r.left - o.left, r.top - o.top, r.width, r.height].map("
        " v => Math.round(v / z));", element)


def touch(kind, x=None, y=None):
    web_page.touch(driver, kind, x, y)


def tap(name):
    web_page.tap(driver, control(name))


def tap_and_type(name, text):
    """Tapped, then typed by the screen's keyboard, as its keys insert text."""
    tap(name)
    eventually(lambda: focused_name() == name, f"a tap gives {name} the focus")
    driver.execute_cdp_cmd("Input.insertText", {"text": text})


def swipe_table(up_by):
    """A finger drawn up the course table by this many pixels."""
    left, top, width, height = rect(driver.find_element("css selector", ".ws-table"))
    x, y = left + width * 0.8, top + height * 0.8
    touch("touchStart", x, y)
    for step in range(1, 11):
        touch("touchMove", x, y - up_by * step / 10)
    touch("touchEnd")


def settled(read):
    """What read() gives once a fling has run out."""
    last = None
    while last != read():
        last = read()
        time.sleep(0.2)
    return last


def page_scroll():
    return driver.execute_script("return scrollY")


def table_scroll():
    return driver.execute_script("return document.querySelector('.ws-table').scrollTop")


def in_table_view(name):
    return driver.execute_script(
        "const t = document.querySelector('.ws-table').getBoundingClientRect(),"
        " r = arguments[0].getBoundingClientRect();"
        "return r.top >= t.top && r.bottom <= t.bottom;", control(name))


def sizes_and_fonts():
    """Every control of the form in DOM order: name, size and font."""
    return driver.execute_script(
        "return [...document.querySelectorAll('.ws-face [data-name]')].map(e => {"
        " const s = getComputedStyle(e);"
        " return [e.dataset.name, e.offsetWidth, e.offsetHeight,"
        "         s.fontFamily, s.fontSize, s.fontWeight]; });")


def texts():
    return driver.execute_script(
        "return [...document.querySelectorAll('.ws-face [data-name]')].map("
        " e => e.value || e.textContent);")


def row_offsets():
    """Where the first three rows stand in the course table, scrolled to its top."""
    return [place(control(f"Text2_{i}"))[1] - place(driver.find_element(
        "css selector", ".ws-table"))[1] for i in range(3)]


def expect_fits(what):
    """Nothing cut and nothing to scroll sideways: every control inside the page's width."""
    width = driver.execute_script("return innerWidth")
    scroll = driver.execute_script("return document.documentElement.scrollWidth")
    check(scroll <= width, f"{what}: no scrolling sideways ({scroll} in {width})")
    outside = [e.get_attribute("data-name") for e in
               driver.find_elements("css selector", ".ws-face [data-name]")
               if e.is_displayed() and (rect(e)[0] < 0 or rect(e)[0] + rect(e)[2] > width + 0.5)]
    check(outside == [], f"{what}: every control within the page's width: {outside}")


def expect_tappable(what):
    """Each shown field and button is what a tap on its middle meets."""
    covered = []
    for e in driver.find_elements("css selector", ".ws-face input, .ws-face button"):
        if not e.is_displayed():
            continue
        e_name = e.get_attribute("data-name")
        left, top, width, height = rect(e)
        view = driver.execute_script("return innerHeight")
        if top < 0 or top + height > view:
            driver.execute_script("scrollBy(0, arguments[0])", top + height / 2 - view / 2)
            left, top, width, height = rect(e)
        hit = driver.execute_script("return document.elementFromPoint(arguments[0], arguments[1])",
                                    left + width / 2, top + height / 2)
        if hit != e:
            covered.append(e_name)
    check(covered == [], f"{what}: every field and button takes a tap: {covered}")
    driver.execute_script("scrollTo(0, 0)")


def expect_narrow(what):
    places = {name: tuple(place(control(name))[:2]) for name in NARROW
              if control(name).is_displayed()}
    wrong = {name: at for name, at in places.items() if at != NARROW[name]}
    check(wrong == {}, f"{what}: the controls at their narrow places: {wrong}")
    table = tuple(place(driver.find_element("css selector", ".ws-table")))
    check(table == NARROW_TABLE, f"{what}: the course table at its narrow place: {table}")
    right = max(place(control(f"{c}_0"))[0] + place(control(f"{c}_0"))[2]
                for c in ("Label2", "Text2", "Text3"))
    check(right <= NARROW_TABLE[2], f"{what}: the table's columns fit across it ({right})")


with served(FOLDER) as root, chromium() as driver:
    control, focused_name, value = web_page.finders(driver)
    # The form's own arrangement, as a desktop browser shows it, for the sizes and fonts.
    open_page()
    desktop = sizes_and_fonts()
    desktop_texts = texts()
    viewport = driver.execute_script(
        "const m = document.querySelector('meta[name=viewport]'); return m && m.content;")
    check(viewport is not None and "width=device-width" in viewport
          and "user-scalable=no" not in viewport and "maximum-scale" not in viewport,
          f"a phone's own width, and pinch-zoom stays allowed: {viewport}")

    for width, height in PHONES:
        phone = f"{width}×{height}"
        hold_phone(driver, width, height)
        open_page()
        check(driver.execute_script("return innerWidth") == width, f"{phone}: a phone's width")
        expect_narrow(f"{phone} upright")
        check(sizes_and_fonts() == desktop and texts() == desktop_texts,
              f"{phone}: the same controls, texts, sizes and fonts in the same order")
        expect_fits(f"{phone} upright")
        expect_tappable(f"{phone} upright")
        check(control("Text1").get_attribute("inputmode") == "decimal"
              and control("Text3_0").get_attribute("inputmode") == "decimal"
              and control("Text2_0").get_attribute("inputmode") is None,
              f"{phone}: digits for the count and the credit, not for the course name")

        # The typical run by taps, its credit and score typed in full-width digits too.
        tap_and_type("Text1", "3")
        tap("command1")
        eventually(lambda: focused_name() == "Text2_0", f"{phone}: 确定 leaves the focus in row 1")
        for i, (course, credit, _, _) in enumerate(web_page.COURSES):
            tap_and_type(f"Text2_{i}", course)
            tap_and_type(f"Text3_{i}", "４" if credit == "4" else credit)
        tap("Command3")
        eventually(lambda: focused_name() == "Text2_0",
                   f"{phone}: 准备计算 leaves the focus in the first score")
        check(control("Text2_0").get_attribute("inputmode") == "decimal",
              f"{phone}: digits for the scores")
        rows_upright = row_offsets()
        check(rows_upright == [0, 29, 57],
              f"{phone}: the added rows below each other in the table: {rows_upright}")
        for i, (_, _, score, _) in enumerate(web_page.COURSES):
            tap_and_type(f"Text2_{i}", "９２" if score == "92" else score)
        tap("Command4")
        eventually(lambda: control("Label6").text == web_page.RESULT,
                   f"{phone}: the result reads {web_page.RESULT}: {control('Label6').text}")
        for i, (_, _, _, grade_point) in enumerate(web_page.COURSES):
            check(value(f"Text4_{i}") == grade_point, f"{phone}: row {i + 1} weighs {grade_point}")
        expect_fits(f"{phone} with the result")
        expect_tappable(f"{phone} in score entry")
        expect_narrow(f"{phone} in score entry")
        # The platform's own long press selects the result and offers its copy: the page
        # neither cancels the touch nor the menu, nor keeps the result from being selected.
        # (Headless Chromium makes no selection of a long press, on any page.)
        blocked = driver.execute_script(
            "const e = arguments[0], blocked = [];"
            "for (const type of ['touchstart', 'touchend', 'contextmenu', 'selectstart']) {"
            " const ev = new Event(type, {bubbles: true, cancelable: true});"
            " e.firstChild.dispatchEvent(ev); if (ev.defaultPrevented) blocked.push(type); }"
            "for (let a = e; a; a = a.parentElement) {"
            " const s = getComputedStyle(a);"
            " if (s.touchAction !== 'auto') blocked.push('touch-action of ' + a.className);"
            " if (s.webkitTouchCallout === 'none') blocked.push('callout of ' + a.className); }"
            "if (getComputedStyle(e).userSelect === 'none') blocked.push('user-select');"
            "return blocked;", control("Label6"))
        check(blocked == [], f"{phone}: a long press on the result is the platform's: {blocked}")

        # Turned, the phone keeps the narrow arrangement: its pointer is still a finger.
        hold_phone(driver, height, width)
        eventually(lambda: driver.execute_script("return innerWidth") == height,
                   f"{phone}: turned to {height} wide")
        expect_narrow(f"{phone} turned")
        check(row_offsets() == rows_upright, f"{phone} turned: the rows keep their places")
        turned_looks = sizes_and_fonts()
        check([c[1:] for c in turned_looks[:5]] == [c[1:] for c in desktop[:5]]
              and len(turned_looks) > len(desktop), f"{phone} turned: the same sizes and fonts")
        expect_fits(f"{phone} turned")
        expect_tappable(f"{phone} turned")
        check(control("Label6").text == web_page.RESULT, f"{phone} turned: the result stays")

        # Forty rows swiped by touch, and a turn of the phone in the middle of typing.
        hold_phone(driver, width, height)
        open_page()
        tap_and_type("Text1", "40")
        tap("command1")
        eventually(lambda: focused_name() == "Text2_0", f"{phone}: 40 rows")
        swipe_table(200)
        eventually(lambda: table_scroll() > 100, f"{phone}: a swipe scrolls the table "
                   f"({table_scroll()})")
        settled(table_scroll)
        check(control("Text2_0") is None or not in_table_view("Text2_0"),
              f"{phone}: the first row is swiped out of view")
        shown = driver.execute_script(
            "const t = document.querySelector('.ws-table').getBoundingClientRect();"
            "return [...document.querySelectorAll('.ws-table input')].filter(e => {"
            " const r = e.getBoundingClientRect(); return !e.hidden && r.top >= t.top"
            " && r.bottom <= t.bottom; }).map(e => e.dataset.name);")
        rows = sorted({int(name.split("_")[1]) for name in shown})
        check(len(rows) >= 8, f"{phone}: the rows swiped into view have their fields: {rows}")
        field = f"Text2_{rows[1]}"
        tap_and_type(field, "线性代")
        scrolled = table_scroll()
        for turned in [(height, width), (width, height)]:
            hold_phone(driver, *turned)
            eventually(lambda: driver.execute_script("return innerWidth") == turned[0],
                       f"{phone}: turned to {turned[0]} wide")
            time.sleep(0.2)
            check(focused_name() == field and value(field) == "线性代",
                  f"{phone} turned to {turned[0]}: the field keeps its focus and its text")
            check(abs(table_scroll() - scrolled) < 1,
                  f"{phone} turned to {turned[0]}: the table keeps its scroll "
                  f"({table_scroll()}, was {scrolled})")
            expect_fits(f"{phone} turned to {turned[0]} in the middle of typing")
        driver.execute_cdp_cmd("Input.insertText", {"text": "数"})
        check(value(field) == "线性代数", f"{phone}: the typing goes on after the turns")

    # A screen shorter than the page: a swipe that goes on past either end of the table scrolls
    # neither the page nor, at its top, reloads it (pull-to-refresh, which headless Chromium
    # has none of: the page's own scrolling is held by its style).
    hold_phone(driver, 360, 500)
    open_page()
    tap_and_type("Text1", "40")
    tap("command1")
    eventually(lambda: focused_name() == "Text2_0", "360×500: 40 rows")
    driver.execute_script("const t = document.querySelector('.ws-table');"
                          " t.scrollTop = t.scrollHeight; scrollTo(0, 0);")
    swipe_table(150)
    check(settled(page_scroll) == 0, f"360×500: a swipe past the table's end leaves the page "
          f"where it was ({page_scroll()})")
    driver.execute_script("document.querySelector('.ws-table').scrollTop = 0;"
                          " scrollTo(0, document.documentElement.scrollHeight);")
    bottom = settled(page_scroll)
    swipe_table(-150)
    check(bottom > 0 and settled(page_scroll) == bottom, f"360×500: a swipe past the table's top "
          f"leaves the page where it was ({page_scroll()}, was {bottom})")
    overscroll = driver.execute_script(
        "return getComputedStyle(document.documentElement).overscrollBehaviorY")
    check(overscroll == "contain", f"360×500: the page's own swipe never reloads it ({overscroll})")

    # Narrower than the narrow arrangement: scaled to fit, and used by taps the same.
    hold_phone(driver, 320, 640)
    open_page()
    expect_narrow("320×640")
    scale = driver.execute_script(
        "return document.querySelector('.ws-window').getBoundingClientRect().width")
    check(abs(scale - 320) < 1, f"320×640: the narrow arrangement scaled to the width ({scale})")
    expect_fits("320×640")
    expect_tappable("320×640")
    tap_and_type("Text1", "20")
    tap("command1")
    eventually(lambda: focused_name() == "Text2_0", "320×640: a tapped 确定 applies the count")
    last = max(int(e.get_attribute("data-name").split("_")[1]) for e in
               driver.find_elements("css selector", ".ws-table input[data-name^=Text2_]")
               if e.is_displayed())
    check(last >= 9, f"320×640: every row in the scaled table's view has its fields ({last + 1})")
    severe = [entry["message"] for entry in driver.get_log("browser")
              if entry["level"] == "SEVERE" and "favicon" not in entry["message"]]
    check(severe == [], f"no errors in the page: {severe}")

finish()
