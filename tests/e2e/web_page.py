# SPDX-License-Identifier: MIT
"""The web page served from 127.0.0.1 and a fresh headless Chromium to open it, for the web
sessions and the web benchmark, the form's controls as the sessions find them, and whether
the page's service worker answers it."""
import contextlib
import functools
import http.server
import os
import shutil
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

from session import eventually

CHROMIUM = "/usr/lib/chromium/chromium"  # the binary itself, past the wrapper's checks
CHROMEDRIVER = "/usr/bin/chromedriver"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    def log_request(self, code="-", size="-"):
        if self.server.requested is not None:
            self.server.requested.append((self.path, int(code)))


@contextlib.contextmanager
def served(folder, requested=None):
    """The folder served on a free port of 127.0.0.1; yields the address of its root. Each
    request answered is added to the list requested, if given, as (path, status)."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    server.requested = requested
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        # Closed as well as stopped: a browser's next request is refused, not left waiting.
        server.shutdown()
        server.server_close()


@contextlib.contextmanager
def chromium():
    """A fresh headless Chromium with a profile of its own, driven by Selenium."""
    profile = tempfile.mkdtemp(prefix="ws-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ["--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", f"--user-data-dir={profile}", "--window-size=1000,700"]:
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def finders(driver):
    """The form's controls as the sessions find them: the element of a control or an array
    element by its name ("Text2_3"; None while it has none), the name of the control that has
    the focus (else the focused element's tag), and a text box's text."""
    def control(name):
        found = driver.find_elements(By.CSS_SELECTOR, f'[data-name="{name}"]')
        return found[0] if found else None

    def focused_name():
        return driver.execute_script("return document.activeElement.dataset.name || "
                                     "document.activeElement.tagName")

    def value(name):
        return control(name).get_property("value")

    return control, focused_name, value


def controlled(driver):
    """Whether the page is answered by its registration's active service worker, with no other
    worker of it installing or waiting."""
    return driver.execute_async_script(
        "const done = arguments[0], sw = navigator.serviceWorker;"
        "sw.getRegistration().then((r) => done(r !== undefined && sw.controller !== null"
        " && r.active === sw.controller && sw.controller.state === 'activated'"
        " && r.installing === null && r.waiting === null));")


def hold_phone(driver, width, height, scale=3):
    """Chromium as a phone with a touch screen of this width and height in CSS pixels, at this
    device scale: held upright where it is narrower than high, else turned."""
    upright = width < height
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": scale, "mobile": True,
        "screenOrientation": {"type": "portraitPrimary" if upright else "landscapePrimary",
                              "angle": 0 if upright else 90}})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 5})


def rect(driver, element):
    """Left, top, width and height in the viewport, as a finger meets it."""
    return driver.execute_script(
        "const r = arguments[0].getBoundingClientRect();"
        "return [r.left, r.top, r.width, r.height];", element)


def touch(driver, kind, x=None, y=None):
    points = [] if x is None else [{"x": x, "y": y}]
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def tap(driver, element):
    """A finger's tap on the middle of an element, the page scrolled to show it first."""
    left, top, width, height = rect(driver, element)
    view = driver.execute_script("return innerHeight")
    if top < 0 or top + height > view:
        driver.execute_script("scrollBy(0, arguments[0])", top + height / 2 - view / 2)
        left, top, width, height = rect(driver, element)
    touch(driver, "touchStart", left + width / 2, top + height / 2)
    touch(driver, "touchEnd")


# The typical run of three courses: name, credit, score and the grade point it weighs, and the
# result's digits.
COURSES = [("高等数学", "4", "92", "4"), ("<b>大学英语</b>", "3", "84", "3.3"),
           ("程序设计", "2", "76", "2.7")]
RESULT = "60.6964871024839"


def typical_run(driver, where):
    """The typical run typed into the window as it starts, by clicks and keys, giving its
    digits."""
    control, focused_name, _ = finders(driver)

    def type_into(name, text):  # into an empty field
        control(name).click()
        control(name).send_keys(text)

    type_into("Text1", str(len(COURSES)))
    control("command1").click()
    eventually(lambda: focused_name() == "Text2_0", f"{where}: 确定 applies the count")
    for i, (name, credit, _, _) in enumerate(COURSES):
        type_into(f"Text2_{i}", name)
        type_into(f"Text3_{i}", credit)
    control("Command3").click()
    eventually(lambda: focused_name() == "Text2_0", f"{where}: 准备计算 asks for scores")
    for i, (_, _, score, _) in enumerate(COURSES):
        type_into(f"Text2_{i}", score)
    control("Command4").click()
    eventually(lambda: control("Label6").text == RESULT,
               f"{where}: the result reads {RESULT}: {control('Label6').text}")
