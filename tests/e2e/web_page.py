# SPDX-License-Identifier: MIT
"""The web page served from 127.0.0.1 and a fresh headless Chromium to open it, for the web
sessions and the web benchmark, and the form's controls as the sessions find them."""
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

CHROMIUM = "/usr/lib/chromium/chromium"  # the binary itself, past the wrapper's checks
CHROMEDRIVER = "/usr/bin/chromedriver"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def served(folder):
    """The folder served on a free port of 127.0.0.1; yields the address of its root."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()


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


def control(driver, name):
    """The element of the control or array element named so ("Text2_3"), or None."""
    found = driver.find_elements(By.CSS_SELECTOR, f'[data-name="{name}"]')
    return found[0] if found else None


def focused_name(driver):
    return driver.execute_script("return document.activeElement.dataset.name || "
                                 "document.activeElement.tagName")


# The typical run of three courses: name, credit, score and the grade point it weighs, and the
# result's digits.
COURSES = [("高等数学", "4", "92", "4"), ("<b>大学英语</b>", "3", "84", "3.3"),
           ("程序设计", "2", "76", "2.7")]
RESULT = "60.6964871024839"
