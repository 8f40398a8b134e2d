# SPDX-License-Identifier: MIT
"""Form1's behaviour table (tests/form1_behaviour.txt) played on the web page in headless
Chromium: each row in a page opened afresh, with real clicks, keys and wheel turns through
Selenium, and the window read from the DOM as laid out by the browser. A row is a named check.
The page shows no handler to a session, so the table's "events" lines are left to the other
suites; what the handlers did is read all the same.

usage: web_behaviour.py FOLDER (the folder of index.html, index.js and index.wasm)
"""
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import behaviour_table
import web_page
from session import check, finish, time_limit
from web_page import chromium, served

FOLDER = sys.argv[1]
time_limit(280)

NOTCH = 100  # CSS pixels a notch of the wheel scrolls, as Chromium scrolls for one
KEYS = {"Tab": (None, Keys.TAB), "Shift+Tab": (Keys.SHIFT, Keys.TAB),
        "Enter": (None, Keys.RETURN), "KeypadEnter": (None, Keys.ENTER),
        "Space": (None, Keys.SPACE), "Escape": (None, Keys.ESCAPE),
        "PageDown": (None, Keys.PAGE_DOWN), "PageUp": (None, Keys.PAGE_UP),
        "Shift+Home": (Keys.SHIFT, Keys.HOME), "Ctrl+C": (Keys.CONTROL, "c"),
        "Ctrl+Insert": (Keys.CONTROL, Keys.INSERT)}

# What a control shows: its text, whether shown, enabled and read-only, and where it stands
# against the table's view.
SEEN = """
const e = arguments[0], table = document.querySelector('.ws-table');
const text = e.tagName === 'INPUT' ? e.value : e.textContent;
const shown = e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
let view = 'whole';
if (table && table.contains(e)) {
    const r = e.getBoundingClientRect(), top = table.getBoundingClientRect().top + table.clientTop;
    const bottom = top + table.clientHeight;
    view = r.top >= top && r.bottom <= bottom ? 'whole'
         : r.bottom > top && r.top < bottom ? 'part' : 'out';
}
return [text, shown, !e.disabled, !!e.readOnly, view, e.title];
"""


class PagePlayer:
    def __init__(self, driver, root):
        self.driver = driver
        self.root = root
        self.control, self.focused, _ = web_page.finders(driver)

    def open(self):
        self.driver.get(self.root + "index.html")
        self.eventually(lambda: self.control("Text1") is not None)

    def actions(self):
        return ActionChains(self.driver)

    def needed(self, name):
        found = self.control(name)
        if found is None:
            raise LookupError(f"no control named {name}")
        return found

    # The user's steps.
    def click(self, name):
        if name == "Form1":  # the face, below the row table and left of the instructions
            face = self.driver.find_element(By.CLASS_NAME, "ws-face")
            self.actions().move_to_element_with_offset(face, -300, 200).click().perform()
        else:
            self.needed(name).click()

    def type(self, name, text):
        field = self.needed(name)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text or Keys.BACKSPACE)

    def keys(self, text):
        self.actions().send_keys(text).perform()

    def key(self, name):
        modifier, key = KEYS[name]
        if modifier is None:
            self.actions().send_keys(key).perform()
        else:
            self.actions().key_down(modifier).send_keys(key).key_up(modifier).perform()

    def select(self, name):
        label = self.needed(name)
        width = label.size["width"]
        (self.actions().move_to_element_with_offset(label, -width // 2 + 1, 0).click_and_hold()
         .move_by_offset(width - 2, 0).release().perform())

    def wheel(self, notches):
        table = self.driver.find_element(By.CLASS_NAME, "ws-table")
        self.actions().scroll_from_origin(ScrollOrigin.from_element(table), 0,
                                          notches * NOTCH).perform()
        self.scrolled(table)

    def scrolled(self, table):
        """Waits out the browser's smooth scrolling: until the table has stood still a while."""
        stood, last = 0, None
        while stood < 3:
            time.sleep(0.05)
            now = self.driver.execute_script("return arguments[0].scrollTop", table)
            stood, last = (stood + 1, now) if now == last else (0, now)

    def scroll_bar(self, down):
        """A click on the table's scroll bar, 20 pixels above its lower end (below its upper
        one), past the arrow there."""
        table = self.driver.find_element(By.CLASS_NAME, "ws-table")
        width, height, bar = self.driver.execute_script(
            "const t = arguments[0];"
            " return [t.offsetWidth, t.offsetHeight, t.offsetWidth - t.clientWidth];", table)
        if bar <= 0:
            raise RuntimeError("the table shows no scroll bar")
        (self.actions().move_to_element_with_offset(
            table, width // 2 - bar // 2 - 1, height // 2 - 20 if down else -height // 2 + 20)
         .click().perform())
        self.scrolled(table)

    def close_frame(self):
        raise NotImplementedError("the page has no frame")

    def clear_clipboard(self):
        self.driver.execute_async_script(
            "navigator.clipboard.writeText('').then(arguments[0]);")

    # What the window shows.
    def seen(self, name):
        found = self.control(name)
        if found is None:
            return None
        return behaviour_table.Seen(*self.driver.execute_script(SEEN, found))

    def rows(self):
        # As the table tells a screen reader, its header row counted.
        told = self.driver.find_element(By.CSS_SELECTOR, "[role=table]").get_attribute(
            "aria-rowcount")
        return int(told) - 1 if told else 0

    def selection(self, name):
        return self.driver.execute_script(
            "const s = document.getSelection();"
            " return s.rangeCount && s.containsNode(arguments[0], true) ? s.toString() : '';",
            self.needed(name))

    def clipboard(self):
        return self.driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0], e => arguments[0]('! ' + e));")

    def closed(self):
        return (self.driver.find_elements(By.CLASS_NAME, "ws-ended") != []
                and self.driver.find_elements(By.CLASS_NAME, "ws-window") == [])

    def read_message(self, text):
        box = self.driver.find_element(By.CSS_SELECTOR, "dialog[open]")
        title = box.find_element(By.CLASS_NAME, "ws-box-title").get_property("textContent")
        said = box.find_element(By.CLASS_NAME, "ws-box-text").get_property("textContent")
        buttons = [b.text for b in box.find_elements(By.TAG_NAME, "button")]
        icon = box.find_elements(By.TAG_NAME, "svg") != []
        box.find_element(By.TAG_NAME, "button").click()
        if not self.eventually(lambda: not self.driver.find_elements(By.CSS_SELECTOR,
                                                                     "dialog[open]")):
            return "the box stays open after its OK"
        if said != text or title != "错误" or not icon or buttons != ["确定"]:
            return f'the box says "{said}", titled "{title}", with {buttons}' + (
                "" if icon else " and no icon")
        return ""

    def unread_message(self):
        box = self.driver.find_elements(By.CSS_SELECTOR, "dialog[open] .ws-box-text")
        return box[0].get_property("textContent") if box else None

    def handlers(self):
        return None

    def eventually(self, condition, timeout=5.0):
        deadline = time.time() + timeout
        while not condition():
            if time.time() > deadline:
                return False
            time.sleep(0.05)
        return True


with served(FOLDER) as root, chromium() as driver:
    driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": root.rstrip("/"), "permissions": ["clipboardReadWrite",
                                                    "clipboardSanitizedWrite"]})
    player = PagePlayer(driver, root)
    for row in behaviour_table.rows("web"):
        player.open()
        failed = behaviour_table.play(row, player)
        check(not failed, f"row {row.name}" + (f": {failed}" if failed else ""))

finish()
