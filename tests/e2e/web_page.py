# SPDX-License-Identifier: MIT
"""The web page served from 127.0.0.1, a fresh headless Chromium to open it, and the form in
it found by its controls' names, for the web sessions and the web benchmark."""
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
from selenium.webdriver.common.keys import Keys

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
def chromium(*args):
    """A fresh headless Chromium with a profile of its own, driven by Selenium; args are more
    of Chromium's switches."""
    profile = tempfile.mkdtemp(prefix="ws-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ["--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", f"--user-data-dir={profile}", "--window-size=1000,700", *args]:
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def controlled(driver):
    """Whether the page is answered by its registration's active service worker, with no other
    worker of it installing or waiting."""
    return driver.execute_async_script(
        "const done = arguments[0], sw = navigator.serviceWorker;"
        "sw.getRegistration().then((r) => done(r !== undefined && sw.controller !== null"
        " && r.active === sw.controller && sw.controller.state === 'activated'"
        " && r.installing === null && r.waiting === null));")


class Form:
    """The form in a page of the driver, its controls found by the names the layout gives."""

    def __init__(self, driver):
        self.driver = driver

    def control(self, name):
        found = self.driver.find_elements(By.CSS_SELECTOR, f'[data-name="{name}"]')
        return found[0] if found else None

    def focused_name(self):
        return self.driver.execute_script("return document.activeElement.dataset.name || "
                                          "document.activeElement.tagName")

    def value(self, name):
        return self.control(name).get_property("value")

    def type_into(self, name, text):
        field = self.control(name)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text)

    def click(self, name):
        self.control(name).click()
