# SPDX-License-Identifier: MIT
"""A user's session with the web page in headless Chromium: the page served from 127.0.0.1,
real clicks and keys through Selenium, and the window read as a user meets it, from the DOM
and from Chromium's accessibility tree. What the page shares with every toolkit is Form1's
behaviour table, which web_behaviour.py plays; this session holds what is the browser's own:
the page's title and places, the input method, the message box's ways of closing, the focus
going outside the form, a clicked button that takes no focus, the accessibility tree, the
elements at the most rows, and the notice after 退出.

usage: web_session.py FOLDER (the folder of index.html, index.js and index.wasm)
"""
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import web_page
from session import check, eventually, finish, time_limit
from web_page import chromium, served

FOLDER = sys.argv[1]
time_limit(240)


def open_page():
    driver.get(root + "index.html")
    eventually(lambda: control("Text1") is not None, "the window opens")


def type_into(name, text):
    field = control(name)
    field.click()
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(text)


def click(name):
    control(name).click()


def keys(*pressed):
    ActionChains(driver).send_keys(*pressed).perform()


def ax_tree():
    """Chromium's accessibility tree as (role, name, description) in reading order."""
    nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    by_id = {node["nodeId"]: node for node in nodes}
    order = []
    stack = [nodes[0]["nodeId"]]
    while stack:
        node = by_id.get(stack.pop())
        if node is None:
            continue
        if not node.get("ignored"):
            def prop(key):
                return (node.get(key) or {}).get("value", "")
            order.append((prop("role"), prop("name"), prop("description")))
        stack.extend(reversed(node.get("childIds", [])))
    return order


def ax_names(role):
    return [name for r, name, _ in ax_tree() if r == role]


with served(FOLDER) as root, chromium() as driver:
    control, focused_name, value = web_page.finders(driver)
    # The first state.
    open_page()
    check(driver.title == "加权成绩计算器---------weighted-score 项目组制作", "the page's title")
    check(driver.find_element(By.CLASS_NAME, "ws-title").text == driver.title,
          "the title bar reads the form's title")
    place = driver.execute_script(
        "const r = arguments[0].getBoundingClientRect(), f = arguments[1].getBoundingClientRect();"
        "return [r.left - f.left, r.top - f.top, r.width, r.height];",
        control("Text1"), driver.find_element(By.CLASS_NAME, "ws-face"))
    check(place == [105, 7, 92, 29], f"课程数 at its twips place, 15 a pixel: {place}")
    for field in (control("Text1"), control("Text2_0")):
        check(field.get_attribute("autocomplete") == "off"
              and field.get_attribute("spellcheck") == "false",
              "no autocomplete or spelling marks")
    check(ax_names("textbox") == ["课程数", "第1门课程名", "第1门学分"],
          f"the fields' accessible names: {ax_names('textbox')}")

    # The message box, closed by each of its keys; the focus goes back to 确定.
    for close_by in [Keys.ENTER, Keys.SPACE, Keys.ESCAPE]:
        type_into("Text1", "-1")
        click("command1")
        box = driver.find_elements(By.CSS_SELECTOR, "dialog[open]")
        check(len(box) == 1, "a negative count opens the message box")
        if not box:
            break
        check("错误" in box[0].text and "课程数不能小于0" in box[0].text,
              f"the message and its title: {box[0].text}")
        check(box[0].find_elements(By.TAG_NAME, "svg") != [], "the box has its critical icon")
        check(("alertdialog", "错误", "课程数不能小于0") in ax_tree(),
              "a screen reader hears the box's title and text")
        keys(Keys.TAB)
        check(driver.switch_to.active_element.text == "确定", "Tab stays on the box's button")
        keys(close_by)
        eventually(lambda: not driver.find_elements(By.CSS_SELECTOR, "dialog"),
                   f"the box closes by {close_by!r}")
        eventually(lambda: focused_name() == "command1",
                   f"after the box closed by {close_by!r} the focus is back on 确定")
        check(control("Text2_1") is None, "a negative count adds no row")

    # The typical run.
    type_into("Text1", "3")
    click("command1")
    eventually(lambda: control("Text2_2") is not None, "确定 adds the rows")
    courses = web_page.COURSES
    for i, (name, credit, _, _) in enumerate(courses):
        if i == 0:
            # Through an input method: Chromium's last input event still comes within the
            # composition, whose end brings the name to the sheet.
            control("Text2_0").click()
            for pinyin in ("gao", "gaodengshuxue"):
                driver.execute_cdp_cmd("Input.imeSetComposition", {
                    "text": pinyin, "selectionStart": len(pinyin), "selectionEnd": len(pinyin)})
            driver.execute_cdp_cmd("Input.insertText", {"text": name})
        else:
            type_into(f"Text2_{i}", name)
        type_into(f"Text3_{i}", credit)
    click("Command3")
    eventually(lambda: control("Label2_0").text == "高等数学",
               "the name typed through an input method")
    # Markup in a name shows as typed, to the eye and to a screen reader.
    check(control("Label2_1").text == "<b>大学英语</b>", "a name's markup shows as typed")
    check(driver.find_elements(By.CSS_SELECTOR, ".ws-face b") == [], "no markup was made")
    check("<b>大学英语</b>" in [name for _, name, _ in ax_tree()],
          "a screen reader reads the name as typed")
    for i, (_, _, score, _) in enumerate(courses[:2]):
        type_into(f"Text2_{i}", score)
    type_into("Text2_2", courses[2][2])
    # A switch of tab and back takes the DOM focus away and gives it back: no focus-out.
    page = driver.current_window_handle
    driver.switch_to.new_window("tab")
    driver.close()
    driver.switch_to.window(page)
    eventually(lambda: focused_name() == "Text2_2", "back from another tab, the focus is back")
    check(value("Text4_2") == "", "a switch of tab is no focus-out")
    # A click on the form's face sends the focus outside the form: no focus-out yet.
    ActionChains(driver).move_to_element_with_offset(
        driver.find_element(By.CLASS_NAME, "ws-face"), -300, 200).click().perform()
    check(focused_name() == "BODY", "a click on the face sends the focus to the page")
    check(value("Text4_2") == "", "the focus going outside the form is no focus-out")
    # The formula clicked: the last score's focus-out comes first, also where a clicked button
    # takes no focus of itself (Safari, Firefox on macOS), which the page stands in for here.
    driver.execute_script("window.wsNoFocus = (e) => e.preventDefault();"
                          " window.addEventListener('mousedown', window.wsNoFocus, true);")
    click("Command4")
    driver.execute_script("window.removeEventListener('mousedown', window.wsNoFocus, true);")
    eventually(lambda: control("Label6").text == web_page.RESULT,
               f"the result reads {web_page.RESULT}: {control('Label6').text}")
    for i, (_, _, _, grade_point) in enumerate(courses):
        check(value(f"Text4_{i}") == grade_point, f"row {i + 1} weighs grade point {grade_point}")
    check(web_page.RESULT in [name for _, name, _ in ax_tree()], "the result is readable")
    # Shrunk to the largest quarter point at which it fits its label, as on the desktop.
    size, fits, fits_larger = driver.execute_script(
        "const e = arguments[0], size = parseFloat(e.style.fontSize);"
        " const fits = () => e.scrollWidth <= e.clientWidth, now = fits();"
        " e.style.fontSize = (size + 0.25) + 'pt'; const larger = fits();"
        " e.style.fontSize = size + 'pt'; return [size, now, larger];", control("Label6"))
    check(fits and not fits_larger and size * 4 == int(size * 4) and size < 42,
          f"the result is drawn at the largest quarter point that fits: {size} pt")
    ActionChains(driver).double_click(control("Label6")).perform()
    selected = driver.execute_script("return document.getSelection().toString()")
    check(selected == web_page.RESULT, f"a double click selects the result: {selected!r}")

    # Forty rows, the last reached by Shift+Tab from the count: a screen reader meets the rows
    # in view in their order.
    open_page()
    type_into("Text1", "40")
    click("command1")
    eventually(lambda: control("Text2_39") is None and control("Text2_0") is not None,
               "row 40 has no elements while out of view")
    control("Text1").click()
    ActionChains(driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
    eventually(lambda: focused_name() == "Text3_39", "Shift+Tab from the count reaches row 40")
    met = [int(name[1:-4]) for name in ax_names("textbox") if name.endswith("门课程名")]
    check(len(met) > 1 and met == sorted(met) and met[-1] == 40,
          f"a screen reader meets the rows in view in their order: {met}")

    # 32767 rows: few elements, the last row reached by scrolling.
    open_page()
    type_into("Text1", "32767")
    click("command1")
    eventually(lambda: focused_name() == "Text2_0", "the focus in the first of 32767 rows")
    inputs = len(driver.find_elements(By.TAG_NAME, "input"))
    check(inputs <= 200, f"at most 200 <input> elements at 32767 rows: {inputs}")
    driver.execute_script("const t = document.querySelector('.ws-table');"
                          " t.scrollTop = t.scrollHeight;")
    eventually(lambda: control("Text2_32766") is not None, "the last row comes into view")
    type_into("Text2_32766", "末行")
    check(value("Text2_32766") == "末行", "the last row reads as typed")

    # 退出 unloads the form; the page says so and how to start again.
    click("Command6")
    eventually(lambda: driver.find_elements(By.CLASS_NAME, "ws-ended"), "the page says it ended")
    ended = driver.find_element(By.CLASS_NAME, "ws-ended").text
    check("已退出" in ended and "重新载入" in ended, f"the notice: {ended}")
    eventually(lambda: driver.find_elements(By.CSS_SELECTOR, "input, button, .ws-window") == [],
               "the form's elements are gone")
    severe = [entry["message"] for entry in driver.get_log("browser")
              if entry["level"] == "SEVERE" and "favicon" not in entry["message"]]
    check(severe == [], f"no errors in the page: {severe}")
    # Started again by the notice's link, which an installed page's window needs: it has no
    # reload button.
    driver.find_element(By.CSS_SELECTOR, ".ws-ended a").click()
    eventually(lambda: control("Text1") is not None and control("Text1").is_displayed(),
               "the notice's link starts the program again")

finish()
