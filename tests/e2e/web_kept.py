# SPDX-License-Identifier: MIT
"""The window kept in the tab across a reload, in headless Chromium: a reload in the middle of
typing the courses, and another in score entry, bring back every text, the mode, the result,
the table's scroll and the focus, and the sheet goes on from there; the record is written once
the page is still, not at every change; a new visit (the address opened again, a new tab)
starts fresh, and so does a reload after 退出; a write that fails, storage refused, and a record
tampered with leave the page working, and fresh.

usage: web_kept.py FOLDER (the folder of index.html, index.js and index.wasm)
"""
import json
import sys

from selenium.webdriver.common.action_chains import ActionChains, ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import web_page
from session import check, eventually, finish, time_limit
from web_page import chromium, served

FOLDER = sys.argv[1]
time_limit(240)
KEY = "weighted-score"
# The typical run's result with 60 for its first score.
RESULT_60 = "53.7512974616055"
# Before the page's own scripts: how many times it has written to storage.
COUNT_WRITES = """
window.wsWrites = 0;
const setItem = Storage.prototype.setItem;
Storage.prototype.setItem = function (...args) {
    window.wsWrites++;
    return setItem.apply(this, args);
};
"""


def on_new_documents(source):
    """A script run before the page's own in every document from now on; its identifier."""
    return driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                  {"source": source})["identifier"]


def no_more(identifier):
    driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                           {"identifier": identifier})


def opened(where):
    eventually(lambda: control("Text1") is not None, f"{where}: the window opens")


def open_page():
    driver.get(root + "index.html")
    opened("a new visit")


def reload(where):
    driver.refresh()
    opened(where)


def type_into(name, text):
    control(name).click()
    control(name).send_keys(Keys.CONTROL, "a")
    control(name).send_keys(text)


def window():
    """The window as the student sees it: each control shown with its text, whether it is
    disabled and read-only; the control with the focus; the table's scroll."""
    return driver.execute_script(
        "const shown = {};"
        "for (const e of document.querySelectorAll('.ws-face [data-name]')) {"
        " if (!e.hidden) shown[e.dataset.name] ="
        "  [e.tagName === 'INPUT' ? e.value : e.textContent, e.disabled, e.readOnly]; }"
        "return {shown: shown, focus: document.activeElement.dataset.name || null,"
        " scroll: document.querySelector('.ws-table').scrollTop};")


def kept():
    return driver.execute_script(f"return sessionStorage.getItem('{KEY}')")


def expect_fresh(where):
    eventually(lambda: focused_name() == "Text1", f"{where}: the focus starts in 课程数")
    check(value("Text1") == "" and value("Text2_0") == "" and control("Text2_1") is None
          and control("command1").is_enabled() and not control("Command3").is_enabled(),
          f"{where}: the window as it starts")


def severe():
    return [entry["message"] for entry in driver.get_log("browser")
            if entry["level"] == "SEVERE" and "favicon" not in entry["message"]]


def record(mode, rows, focus="Text1", scroll=0, count="", result=""):
    """A record as the program writes it: the mode, where the focus was, the scroll in twips,
    the count, the result, and each row's name or score, caption, credit and grade point."""
    fields = [str(mode), str(len(rows)), focus, str(scroll), count, result]
    fields += [text for row in rows for text in row]
    return "weighted-score sheet 1\n" + "".join(
        f"{len(field.encode())}:{field}" for field in fields)


with served(FOLDER) as root, chromium() as driver:
    control, focused_name, value = web_page.finders(driver)
    on_new_documents(COUNT_WRITES)

    # In the middle of typing the courses, the rows scrolled: reloaded at once, the record
    # written as the page goes.
    open_page()
    type_into("Text1", "40")
    control("command1").click()
    eventually(lambda: focused_name() == "Text2_0", "40 rows")
    for i in range(3):
        type_into(f"Text2_{i}", f"课程{i}")
        type_into(f"Text3_{i}", str(i + 2))
    ActionChains(driver).scroll_from_origin(
        ScrollOrigin.from_element(driver.find_element(By.CLASS_NAME, "ws-table")), 0,
        500).perform()
    eventually(lambda: window()["scroll"] > 300, "the wheel scrolls the rows")
    eventually(lambda: control("Text2_20") is not None, "row 21 comes into view")
    type_into("Text2_20", "线性")
    before = window()
    reload("reloaded while typing the courses")
    eventually(lambda: window() == before, "the reload brings back the texts, the mode, the "
               f"scroll and the focus: {window()}, was {before}")
    control("Text2_20").send_keys("代数")
    check(value("Text2_20") == "线性代数", "the typing goes on")

    # In score entry with a result, the focus on a score: reloaded once the record was
    # written, the page still.
    open_page()
    web_page.typical_run(driver, "a new visit")
    type_into("Text2_1", "84")  # the same score again, its field focused
    eventually(lambda: web_page.RESULT in (kept() or ""), "the record is written, the page still")
    before = window()
    reload("reloaded in score entry")
    eventually(lambda: window() == before, "the reload brings back the scores, the grade points, "
               f"the result and the focus: {window()}, was {before}")
    type_into("Text2_0", "60")
    control("Command4").click()
    eventually(lambda: control("Label6").text == RESULT_60, "the restored sheet computes anew: "
               f"{control('Label6').text}")

    # Many changes at once are one write, once the page is still.
    writes = driver.execute_script(
        "const field = document.querySelector('[data-name=Text2_2]'), before = wsWrites;"
        "for (let i = 0; i < 20; ++i) {"
        " field.value = String(70 + i); field.dispatchEvent(new Event('input')); }"
        "return [before, wsWrites];")
    check(writes[0] == writes[1], f"no write at a change: {writes}")
    eventually(lambda: driver.execute_script("return wsWrites") == writes[0] + 1,
               "one write once the page is still", timeout=10)
    check('2:89' in kept(), "the last change is written")

    # A new visit starts fresh, also when it is reloaded at once; so does a new tab.
    open_page()
    expect_fresh("the address opened again")
    reload("the new visit reloaded")
    expect_fresh("the new visit reloaded")
    page = driver.current_window_handle
    driver.switch_to.new_window("tab")
    driver.get(root + "index.html")
    opened("a new tab")
    expect_fresh("a new tab")
    driver.close()
    driver.switch_to.window(page)

    # 退出 forgets the sheet: the page reloaded afterwards starts fresh.
    web_page.typical_run(driver, "before 退出")
    eventually(lambda: web_page.RESULT in (kept() or ""), "the sheet is kept before 退出")
    control("Command6").click()
    eventually(lambda: driver.find_elements(By.CLASS_NAME, "ws-ended"), "退出 ends the tool")
    eventually(lambda: kept() is None, "退出 forgets the sheet")
    reload("reloaded after 退出")
    expect_fresh("reloaded after 退出")

    # A write that fails, as with the storage full: nothing shows, the page works, and what an
    # earlier write kept goes, so that a reload does not bring back an older sheet.
    web_page.typical_run(driver, "before the storage is full")
    eventually(lambda: web_page.RESULT in (kept() or ""), "kept before the storage is full")
    full = on_new_documents(
        "Storage.prototype.setItem = function () {"
        " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };")
    reload("reloaded with the storage full")
    eventually(lambda: control("Label6").text == web_page.RESULT,
               "the kept sheet still comes back")
    type_into("Text2_0", "60")
    control("Command4").click()
    eventually(lambda: control("Label6").text == RESULT_60,
               "with the storage full the page computes")
    eventually(lambda: kept() is None, "a write that fails leaves no older sheet kept",
               timeout=10)
    reload("reloaded after a write failed")
    expect_fresh("reloaded after a write failed")
    no_more(full)

    # Storage refused altogether (reading it throws): the page starts and works.
    refused = on_new_documents(
        "Object.defineProperty(window, 'sessionStorage', {get() {"
        " throw new DOMException('Access is denied.', 'SecurityError'); }});")
    reload("reloaded with storage refused")
    expect_fresh("storage refused")
    web_page.typical_run(driver, "storage refused")
    reload("reloaded again with storage refused")
    expect_fresh("reloaded again with storage refused")
    no_more(refused)

    # A record tampered with, or of another build, starts fresh.
    courses = [(name, "课程名：", credit, "") for name, credit, _, _ in web_page.COURSES]
    scores = [(score, name, credit, point) for name, credit, score, point in web_page.COURSES]
    good = record(1, courses, "Text3_2", 0, "3")
    tampered = {
        "not a record": "{\"rows\": 3}",
        "of another format": good.replace("sheet 1", "sheet 2"),
        "cut short": good[:len(good) // 2],
        "with more rows than a count": record(1, [("", "课程名：", "", "")] * 32768),
        "in count entry with three rows": record(0, courses, "Text1", 0, "3"),
        "with a grade point off the scale": record(2, [(s, n, c, "3.5") for s, n, c, _ in scores]),
        "with a result that is no number": record(2, scores, "Command4", 0, "3", "abc"),
    }
    for what, text in {"a good one": good, **tampered}.items():
        planted = on_new_documents(f"sessionStorage.setItem('{KEY}', {json.dumps(text)});")
        reload(f"a record {what}")
        no_more(planted)
        if what == "a good one":
            eventually(lambda: value("Text2_2") == web_page.COURSES[2][0]
                       and focused_name() == "Text3_2", "a record written by hand restores")
        else:
            expect_fresh(f"a record {what}")
    web_page.typical_run(driver, "after the records tampered with")
    check(severe() == [], f"no errors in the page: {severe()}")

finish()
