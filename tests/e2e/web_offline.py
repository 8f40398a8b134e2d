# SPDX-License-Identifier: MIT
"""The web page as a student keeps it, in headless Chromium: served from a folder below the
root of 127.0.0.1, as a static host may publish it, it is installable and its service worker
keeps its files; a new build published replaces them; with the server stopped the page starts
again, reloaded and in a new tab, as the same window giving the same digits; it asks for nothing
beyond its own files. The single file opens from disk as the same window.

usage: web_offline.py FOLDER (the build's folder of the page and of weighted-score.html)
"""
import json
import os
import re
import shutil
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.by import By

import web_page
from session import check, eventually, finish, time_limit
from web_page import chromium, controlled, served

FOLDER = sys.argv[1]
time_limit(240)
# The files of the page as it is published.
PUBLISHED = ("index.html", "index.js", "index.wasm", "manifest.webmanifest", "weighted-score.svg",
             "sw.js")


def names():
    """The form's controls by name, with their captions or texts."""
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('[data-name]'),"
        " (e) => [e.dataset.name, e.tagName === 'INPUT' ? e.value : e.textContent]);")


def started(where):
    """The window as it first opened, and the typical run in it giving its digits."""
    eventually(lambda: control("Text1") is not None, f"{where}: the window opens")
    eventually(lambda: focused_name() == "Text1", f"{where}: the focus starts in 课程数")
    check(names() == first_window, f"{where}: the same window as from the network")

    def type_into(name, text):  # into an empty field
        control(name).click()
        control(name).send_keys(text)

    type_into("Text1", str(len(web_page.COURSES)))
    control("command1").click()
    eventually(lambda: focused_name() == "Text2_0", f"{where}: 确定 applies the count")
    for i, (name, credit, _, _) in enumerate(web_page.COURSES):
        type_into(f"Text2_{i}", name)
        type_into(f"Text3_{i}", credit)
    control("Command3").click()
    eventually(lambda: focused_name() == "Text2_0", f"{where}: 准备计算 asks for scores")
    for i, (_, _, score, _) in enumerate(web_page.COURSES):
        type_into(f"Text2_{i}", score)
    control("Command4").click()
    eventually(lambda: control("Label6").text == web_page.RESULT,
               f"{where}: the result reads {web_page.RESULT}: {control('Label6').text}")


def severe():
    return [entry["message"] for entry in driver.get_log("browser")
            if entry["level"] == "SEVERE"]


def foreign_resources(own):
    """What the page fetched that does not begin with own."""
    return [url for url in driver.execute_script(
        "return performance.getEntriesByType('resource').map((e) => e.name);")
        if not url.startswith(own)]


# Before the page's own scripts: the time of the first frame that draws the window, and of
# the worker's registration.
DRAWN = """
window.wsDrawn = {frame: null, registered: null};
(function () {
    // The time the frame's callbacks run, not its stamp, which a busy page leaves behind.
    function onFrame() {
        if (document.querySelector('.ws-window:not([hidden])')) wsDrawn.frame = performance.now();
        else requestAnimationFrame(onFrame);
    }
    requestAnimationFrame(onFrame);
    const workers = navigator.serviceWorker, register = workers.register.bind(workers);
    workers.register = (...args) => {
        wsDrawn.registered = performance.now();
        return register(...args);
    };
})();
"""


def fetched_before_drawn():
    """The files the page fetched before the frame that first drew the window, and after it
    until now, and whether the worker was registered after it."""
    return driver.execute_script(
        "const r = performance.getEntriesByType('resource'), d = wsDrawn.frame;"
        "const name = (e) => e.name.split('/').pop();"
        "return [r.filter((e) => e.startTime < d).map(name).sort(),"
        " r.filter((e) => e.startTime >= d).map(name).sort(), wsDrawn.registered > d];")


def caches():
    return driver.execute_async_script("caches.keys().then(arguments[0]);")


def answered_by():
    """How the worker answered the page's start: by the static routes it set ('cache'), or
    by its fetch handler."""
    return driver.execute_script(
        "return performance.getEntriesByType('navigation')[0].workerMatchedSourceType"
        " || 'fetch handler';")


def rewrite(path, change):
    """Publishes the file at path again, changed; returns how many changes change made."""
    with open(path, encoding="utf-8") as f:
        text, changes = change(f.read())
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return changes


def published_copy(scratch, routes):
    """The published files copied into a folder of the served root, where a new build can be
    published over them; without routes, as a browser has it that sets none."""
    published = os.path.join(scratch, "weighted-score")
    os.mkdir(published)
    # An hour old, so that the server tells the files published later from them.
    hour_ago = time.time() - 3600
    for name in PUBLISHED:
        shutil.copy(os.path.join(FOLDER, name), published)
        os.utime(os.path.join(published, name), (hour_ago, hour_ago))
    if not routes:
        rewrite(os.path.join(published, "sw.js"),
                lambda text: ("delete InstallEvent.prototype.addRoutes;\n" + text, 1))
        os.utime(os.path.join(published, "sw.js"), (hour_ago, hour_ago))
    return published


first_window = None
for routes in (True, False):
    print("== the worker answering by its static routes" if routes
          else "== the worker answering by its fetch handler, as where no routes are set")
    with tempfile.TemporaryDirectory() as scratch, chromium() as driver:
        control, focused_name, _ = web_page.finders(driver)
        published = published_copy(scratch, routes)
        requested = []
        with served(scratch, requested) as root:
            page = root + "weighted-score/"
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": DRAWN})
            driver.get(page)
            eventually(lambda: control("Text1") is not None, "the window opens")
            first_window = first_window or names()
            eventually(lambda: controlled(driver), "the service worker controls the page",
                       timeout=20)
            # Until the window is drawn the page fetches its program alone, the WebAssembly
            # once (the page's early request is the one the program takes up); then what
            # installing it needs.
            before, after, registered_after = fetched_before_drawn()
            check(before == ["index.js", "index.wasm"] and registered_after
                  and {"manifest.webmanifest", "weighted-score.svg"} <= set(after),
                  f"the first open fetches its program, then its manifest, icon and worker: "
                  f"{before}, then {after}, registered after: {registered_after}")
            check(len(caches()) == 1, f"the worker keeps one cache: {caches()}")

            # Installable: the manifest as Chromium reads it, and its verdict where it gives one.
            app = driver.execute_cdp_cmd("Page.getAppManifest", {})
            check(app["url"] != "" and app["errors"] == [],
                  f"the page names a manifest without errors: {app['errors']}")
            manifest = json.loads(app["data"] or "{}")
            check(manifest.get("name") == "加权成绩计算器" and manifest.get("lang") == "zh-CN"
                  and manifest.get("display") == "standalone",
                  f"the manifest's name, language and display: {manifest}")
            for key in ("start_url", "scope"):
                check(urllib.parse.urljoin(app["url"], manifest.get(key, "")) == page,
                      f"the manifest's {key} is the folder it was published in")
            try:
                errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
                check(errors["installabilityErrors"] == [],
                      f"Chromium can install the page: {errors['installabilityErrors']}")
            except WebDriverException:
                print("skip  this Chromium gives no installability errors")

            # A new build published: the page still starts from the kept files, whose worker
            # then keeps the new build's files in their place, for the start after.
            rewrite(os.path.join(published, "index.html"), lambda text: (
                text.replace("</head>", '<meta name="ws-build" content="new">\n</head>'), 1))
            versions = rewrite(os.path.join(published, "sw.js"), lambda text: re.subn(
                r"(['\"])[0-9a-f]{16}\1", r"\g<1>0123456789abcdef\1", text))
            check(versions == 1, "the worker names its cache for the build")
            old = caches()

            def new_build_shown():
                return driver.execute_script("return document.querySelector('[name=ws-build]')")

            def replaced():
                now = caches()  # read once: the old cache may go between two reads
                return len(now) == 1 and now != old

            driver.refresh()
            eventually(lambda: control("Text1") is not None, "the window opens again")
            check(not new_build_shown(), "the start after publishing is from the kept files")
            eventually(replaced, "the new build's cache replaces the old one", timeout=20)
            eventually(lambda: controlled(driver), "the new worker controls the page")
            driver.refresh()
            eventually(new_build_shown, "the next start shows the new build")
            check(severe() == [], f"no errors in the served page: {severe()}")

        try:
            urllib.request.urlopen(page, timeout=5)
            check(False, "the server is stopped")
        except (urllib.error.URLError, ConnectionError):
            pass

        # No network: the page started again, reloaded and in a new tab at its start_url.
        driver.refresh()
        started("reloaded with the server stopped")
        answer = "cache" if routes else "fetch handler"
        check(answered_by() == answer, f"the worker answers by its {answer}: {answered_by()}")
        driver.switch_to.new_window("tab")
        driver.get(page)
        started("in a new tab with the server stopped")
        check(foreign_resources(page) == [], f"the page fetched only its own files: "
              f"{foreign_resources(page)}")
        check(severe() == [], f"no errors in the page started with no network: {severe()}")
        own = {"/weighted-score/"} | {f"/weighted-score/{name}" for name in PUBLISHED}
        beyond = sorted({(path, status) for path, status in requested
                         if path not in own or status not in (200, 304)})
        check(beyond == [], f"the server was asked only for the page's own files: {beyond}")

# The single file, from disk.
with chromium() as driver:
    control, focused_name, _ = web_page.finders(driver)
    single = "file://" + os.path.abspath(os.path.join(FOLDER, "weighted-score.html"))
    driver.get(single)
    started("the single file from disk")
    check(driver.find_elements(By.CSS_SELECTOR, "link[rel=manifest]") == [],
          "the single file names no manifest")
    check(foreign_resources("data:") == [], f"the single file fetches nothing: "
          f"{foreign_resources('data:')}")
    check(severe() == [], f"no errors in the single file: {severe()}")

finish()
