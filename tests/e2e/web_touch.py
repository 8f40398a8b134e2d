# SPDX-License-Identifier: MIT
"""The web page for fingers, in headless Chromium: the arrangement a pointer gets (a finger's the
narrow one at any width, a wide window without one the form's own), Enter moving on from a field
in the narrow arrangement and pressing nothing in the form's own, room for a screen's keyboard
(the focused field kept in view as the view grows shorter, the focus the program gives scrolled
into view, the formula button and the result within reach), no hover colour left by a tap, and
the system's light and dark schemes, with the contrast of every text on what it stands on.

usage: web_touch.py FOLDER (the folder of index.html, index.js and index.wasm)
"""
import sys
import time

from selenium.webdriver.common.keys import Keys

import web_page
from session import check, eventually, finish, time_limit
from web_page import chromium, hold_phone, served

FOLDER = sys.argv[1]
time_limit(240)

FORM_WIDTH = 677  # the form's own arrangement, in CSS pixels
PHONE = (360, 740)
KEYBOARD = 360  # a screen's keyboard with its row of suggestions, on that phone
MIN_CONTRAST = 4.5
COURSES = 12  # more rows than the table shows


def open_page():
    driver.get(root + "index.html")
    eventually(lambda: control("Text1") is not None, "the window opens")
    eventually(lambda: focused_name() == "Text1", "the focus starts in 课程数")


def narrow():
    return driver.execute_script(
        "return document.querySelector('.ws-face').offsetWidth") != FORM_WIDTH


def keys(*typed):
    """Typed into whatever has the focus, as a keyboard does."""
    driver.switch_to.active_element.send_keys(*typed)


def enter_until(name, what):
    """Enter pressed until the focus reaches the field of that name."""
    for _ in range(4):
        if focused_name() == name:
            return
        keys(Keys.ENTER)
    check(focused_name() == name, f"{what}: Enter reaches {name} ({focused_name()})")


def in_view(name):
    """Whether the control shows whole in what the screen shows of the page."""
    return driver.execute_script(
        "const r = arguments[0].getBoundingClientRect(), v = visualViewport;"
        "return r.top >= v.offsetTop - 0.5 && r.bottom <= v.offsetTop + v.height + 0.5;",
        control(name))


def colours(name):
    style = driver.execute_script(
        "const s = getComputedStyle(arguments[0]);"
        "return [s.color, s.backgroundColor, s.borderTopColor];", control(name))
    return tuple(style)


# Every text the page shows, and every field's, whose colour on what it stands on (its own
# background and those behind it, composed) is below the least contrast: its name or class,
# the ratio and the two colours. The contrast ratio and relative luminance are WCAG 2's.
LOW_CONTRAST = """
const least = arguments[0];
function rgba(c) {
    const m = c.match(/[\\d.]+/g).map(Number);
    return [m[0], m[1], m[2], m.length > 3 ? m[3] : 1];
}
function over(top, under) {
    return under.map((v, i) => i < 3 ? top[i] * top[3] + v * (1 - top[3]) : 1);
}
function luminance(c) {
    const [r, g, b] = c.slice(0, 3).map(v => {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
function backdrop(e) {
    const chain = [];
    for (let a = e; a; a = a.parentElement) chain.unshift(a);
    return chain.reduce((under, a) => over(rgba(getComputedStyle(a).backgroundColor), under),
                        [255, 255, 255, 1]);
}
const low = [];
for (const e of document.querySelectorAll('body *')) {
    if (e.getClientRects().length === 0 || e.closest('[aria-hidden=true], noscript, script, style'))
        continue;
    const text = e.tagName === 'INPUT' ||
        [...e.childNodes].some(n => n.nodeType === Node.TEXT_NODE && n.data.trim() !== '');
    if (!text) continue;
    const bg = backdrop(e), fg = over(rgba(getComputedStyle(e).color), bg);
    const [a, b] = [luminance(fg), luminance(bg)].sort((x, y) => y - x);
    const ratio = (a + 0.05) / (b + 0.05);
    if (ratio < least) {
        low.push([e.dataset.name || e.className || e.tagName, Math.round(ratio * 100) / 100,
                  getComputedStyle(e).color, getComputedStyle(e).backgroundColor]);
    }
}
return low;
"""


def expect_contrast(what):
    low = driver.execute_script(LOW_CONTRAST, MIN_CONTRAST)
    check(low == [], f"{what}: every text at a contrast of {MIN_CONTRAST}:1 at least: {low}")


def face_luminance():
    """The form's face, from 0 (black) to 255 (white), by its mean channel."""
    return driver.execute_script(
        "const c = getComputedStyle(document.querySelector('.ws-face')).backgroundColor;"
        "const m = c.match(/[\\d.]+/g).map(Number); return (m[0] + m[1] + m[2]) / 3;")


with served(FOLDER) as root, chromium() as driver:
    control, focused_name, value = web_page.finders(driver)

    # A wide window and no finger: the form's own arrangement, where Enter in a field presses
    # nothing.
    open_page()
    check(not narrow(), "a wide window without a touch screen: the form's own arrangement")
    check(control("Text1").get_attribute("enterkeyhint") is None,
          "the form's own arrangement: no action named for Enter")
    keys("3", Keys.ENTER)
    time.sleep(0.2)
    check(focused_name() == "Text1" and control("Text2_1") is None,
          f"the form's own arrangement: Enter in 课程数 stays there ({focused_name()})")

    # The same wide window with a finger for its pointer (a tablet): the narrow arrangement,
    # taken up at once, with the focus and what was typed.
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 5})
    check(driver.execute_script("return matchMedia('(pointer: coarse)').matches && innerWidth")
          == 1000, "a finger for the pointer of a window 1000 pixels wide")
    eventually(narrow, "a finger at any width: the narrow arrangement")
    check(focused_name() == "Text1" and value("Text1") == "3",
          "the narrow arrangement: 课程数 keeps its focus and its text")
    # Enter moves on as Tab does, onto 确定, whose Enter presses it; the fields' own go on from
    # row to row.
    keys(Keys.ENTER)
    eventually(lambda: focused_name() == "command1", "the narrow arrangement: Enter moves on to 确定")
    keys(Keys.ENTER)
    eventually(lambda: focused_name() == "Text2_0", "Enter on 确定 applies the count")
    check(all(e.get_attribute("enterkeyhint") == "next"
              for e in driver.find_elements("css selector", ".ws-face input")),
          "the narrow arrangement: every field's keyboard names Enter for the next field")
    keys("高等数学", Keys.ENTER)
    eventually(lambda: focused_name() == "Text3_0", "Enter moves on from the course's name")
    keys("4", Keys.ENTER)
    eventually(lambda: focused_name() == "Text2_1", "Enter moves on from the credit to row 2")
    check(value("Text2_0") == "高等数学" and value("Text3_0") == "4",
          "the texts typed before each Enter stay")
    # The finger gone (a keyboard and mouse attached): the form's own arrangement again.
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    eventually(lambda: not narrow(), "the finger gone: the form's own arrangement")
    keys(Keys.ENTER)
    time.sleep(0.2)
    check(focused_name() == "Text2_1", f"the form's own arrangement: Enter in a course's name "
          f"stays there ({focused_name()})")

    # A phone: more rows than the table shows, typed field after field by Enter alone, as a
    # screen's keyboard types them.
    hold_phone(driver, *PHONE)
    open_page()
    check(narrow(), "a phone: the narrow arrangement")
    keys(str(COURSES), Keys.ENTER, Keys.ENTER)
    eventually(lambda: focused_name() == "Text2_0", f"a phone: {COURSES} rows")
    for row in range(COURSES):
        enter_until(f"Text2_{row}", "course entry")
        keys(f"课程{row + 1}", Keys.ENTER, str(1 + row % 4), Keys.ENTER)
    web_page.tap(driver, control("Command3"))
    eventually(lambda: focused_name() == "Text2_0", "准备计算 asks for the first score")
    for row in range(COURSES):
        enter_until(f"Text2_{row}", "score entry")
        keys(str(60 + 3 * row))
    web_page.tap(driver, control("Command4"))
    eventually(lambda: control("Label6").text != "", "the formula button computes")
    result = control("Label6").text

    # No hover colour left by a tap: the formula button, tapped again, looks as CE does, which
    # no finger has touched.
    check(colours("Command4") == colours("Command5"),
          f"a tapped button keeps its colours ({colours('Command4')}, "
          f"untouched {colours('Command5')})")

    # The screen's keyboard comes up under a field low in the table: the view grows shorter by
    # its height, and the field stays in view.
    driver.execute_script("scrollTo(0, 0)")
    low = driver.execute_script(
        "const t = document.querySelector('.ws-table').getBoundingClientRect();"
        "const shown = [...document.querySelectorAll('.ws-table input')].filter(e => {"
        " const r = e.getBoundingClientRect(); return !e.hidden && r.top >= t.top"
        " && r.bottom <= t.bottom && e.dataset.name.startsWith('Text2_'); });"
        "shown.sort((a, b) => b.getBoundingClientRect().bottom - a.getBoundingClientRect().bottom);"
        "return shown[0].dataset.name;")
    web_page.tap(driver, control(low))
    eventually(lambda: focused_name() == low, f"a tap gives {low} the focus")
    bottom = web_page.rect(driver, control(low))
    check(bottom[1] + bottom[3] > PHONE[1] - KEYBOARD,
          f"{low} stands where the keyboard comes ({bottom[1] + bottom[3]})")
    hold_phone(driver, PHONE[0], PHONE[1] - KEYBOARD)
    eventually(lambda: driver.execute_script("return innerHeight") == PHONE[1] - KEYBOARD,
               "the keyboard up")
    eventually(lambda: in_view(low), f"the keyboard up: {low} stays in view")

    # With the keyboard still up: the focus CE gives, to the first score, above what shows of
    # the page, and each that Enter gives, are scrolled into view; the formula button and the
    # result are within reach.
    web_page.tap(driver, control("Command5"))
    eventually(lambda: focused_name() == "Text2_0", "CE leaves the focus in the first score")
    for row in range(COURSES):
        enter_until(f"Text2_{row}", "the keyboard up")
        check(in_view(f"Text2_{row}"), f"the keyboard up: the focus given to row {row + 1}'s "
              "score is in view")
        keys(str(60 + 3 * row))
    for name in ("Command4", "Label6"):
        driver.execute_script("arguments[0].scrollIntoView({block: 'nearest'})", control(name))
        check(in_view(name), f"the keyboard up: {name} can be brought into view")
    left, top, width, height = web_page.rect(driver, control("Command4"))
    hit = driver.execute_script("return document.elementFromPoint(arguments[0], arguments[1])",
                                left + width / 2, top + height / 2)
    check(hit == control("Command4"), "the keyboard up: a tap reaches the formula button")
    web_page.tap(driver, control("Command4"))
    eventually(lambda: control("Label6").text == result,
               f"the keyboard up: the formula button computes ({control('Label6').text})")
    check(in_view("Label6"), "the keyboard up: the result shows")

    # The system's light and dark schemes, followed as they change: in count entry with most
    # commands disabled, in score entry with a result, in the message box and after 退出.
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    open_page()
    for scheme in ("light", "dark"):
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": scheme}]})
        shade = face_luminance()
        check(shade > 200 if scheme == "light" else shade < 60,
              f"{scheme}: the window's face follows the scheme ({shade})")
        expect_contrast(f"{scheme}, count entry")
    web_page.typical_run(driver, "dark")
    expect_contrast("dark, score entry")
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
        "features": [{"name": "prefers-color-scheme", "value": "light"}]})
    expect_contrast("light, score entry")
    for scheme in ("light", "dark"):
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": scheme}]})
        open_page()
        keys("-1")
        control("command1").click()
        eventually(lambda: driver.execute_script(
            "return document.querySelector('dialog.ws-box[open]') !== null"),
            f"{scheme}: a negative count is answered by the message box")
        expect_contrast(f"{scheme}, the message box")
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        control("Command6").click()
        eventually(lambda: driver.execute_script(
            "return document.querySelector('.ws-ended') !== null"), f"{scheme}: 退出 ends it")
        expect_contrast(f"{scheme}, after 退出")
    severe = [entry["message"] for entry in driver.get_log("browser")
              if entry["level"] == "SEVERE" and "favicon" not in entry["message"]]
    check(severe == [], f"no errors in the page: {severe}")

finish()
