# SPDX-License-Identifier: MIT
"""The web page's figures, side by side in one run, each in a fresh headless Chromium:

- transfer: the files a browser asks for the first time it opens the page, until the service
  worker keeps them, each gzipped;
- start-up, from navigation until the window has been painted, against a floor: the same
  page's 18 controls, texts and faces as static HTML, with no script and no WebAssembly;
- start-up once the worker keeps the page, from its cache and from the network (the worker and
  the browser's HTTP cache bypassed), also over an emulated phone's connection, in the same
  browser;
- a count of 32767 applied, from the click on 确定 until the frame after it is drawn, and the
  <input> elements in the page then;
- at 32767 rows, a wheel notch over the course table and a Tab from row to row: the frame that
  draws it (the next is 1), and the time until it has been drawn.

usage: web_bench.py FOLDER [ROUNDS]   (taskset -c 0,1 ... for the figures on two cores)
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains, ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from web_page import chromium, controlled, served  # noqa: E402

FOLDER = sys.argv[1]
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 9

# Before any of the page's own scripts: the time of the first frame drawn with the window in
# it, from navigation; and for a click, a key or a wheel turn, the frame that draws what it
# changed (1: the next frame) and the time from the event until that frame has been drawn,
# when the frame after it begins, of which the page's script had not yet seen the event for
# the first part. A wheel turn changes the rows at the scroll event it causes.
WATCH = """
window.wsBench = {painted: null, steps: []};
(function () {
    let frame = 0, wheel = null;
    function count() { frame++; requestAnimationFrame(count); }
    requestAnimationFrame(count);
    function onFrame() {
        const w = document.querySelector('.ws-window');
        if (w !== null && !w.hidden) {
            requestAnimationFrame(() => { wsBench.painted = performance.now(); });
        } else {
            requestAnimationFrame(onFrame);
        }
    }
    requestAnimationFrame(onFrame);
    function drawn(from, since, reached) {
        requestAnimationFrame(() => {
            const frames = frame - since;
            requestAnimationFrame((next) => wsBench.steps.push([next - from, frames, reached]));
        });
    }
    function watched(e) { return [e.timeStamp, frame, performance.now() - e.timeStamp]; }
    window.addEventListener('click', (e) => drawn(...watched(e)), true);
    window.addEventListener('keydown', (e) => drawn(...watched(e)), true);
    window.addEventListener('wheel', (e) => { wheel = watched(e); },
                            {capture: true, passive: true});
    document.addEventListener('scroll', () => {
        if (wheel !== null) drawn(...wheel);
        wheel = null;
    }, true);
})();
"""


def watch(driver):
    """From now on every page the browser opens is watched, once."""
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})


def open_watched(driver, url):
    driver.get(url)
    deadline = time.time() + 20
    while driver.execute_script("return wsBench.painted") is None:
        if time.time() > deadline:
            raise SystemExit(f"{url}: the window was never painted")
        time.sleep(0.02)
    return driver.execute_script("return wsBench.painted")


def steps(driver, count):
    deadline = time.time() + 10
    while len(driver.execute_script("return wsBench.steps")) < count:
        if time.time() > deadline:
            raise SystemExit("a step was never drawn")
        time.sleep(0.01)
    taken = driver.execute_script("const s = wsBench.steps; wsBench.steps = []; return s;")
    return taken[:count]


def static_floor(driver, url, folder):
    """The page as it stands once opened, written as static HTML without its scripts."""
    driver.get(url + "index.html")
    while not driver.find_elements(By.CSS_SELECTOR, ".ws-window:not([hidden])"):
        time.sleep(0.02)
    html = driver.execute_script(
        "const d = document.documentElement.cloneNode(true);"
        "d.querySelectorAll('script').forEach((s) => s.remove());"
        "return '<!doctype html>' + d.outerHTML;")
    with open(os.path.join(folder, "static.html"), "w", encoding="utf-8") as out:
        out.write(html)


def apply_count(driver, url):
    open_watched(driver, url + "index.html")
    field = driver.find_element(By.CSS_SELECTOR, '[data-name="Text1"]')
    field.send_keys("32767")
    time.sleep(0.2)
    driver.execute_script("wsBench.steps = [];")  # the keys typed
    driver.find_element(By.CSS_SELECTOR, '[data-name="command1"]').click()
    took = steps(driver, 1)[0][0]
    inputs = len(driver.find_elements(By.TAG_NAME, "input"))
    return took, inputs


def gzipped(name):
    return len(subprocess.run(["gzip", "-9", "-c", os.path.join(FOLDER, name)],
                              check=True, capture_output=True).stdout)


# A phone's connection as Chromium's DevTools emulate it ("Slow 4G"): latency in ms and
# throughputs in bytes a second.
PHONE_NETWORK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
                 "uploadThroughput": 0.75e6 / 8}
NO_THROTTLING = {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}


def kept_starts(driver, url, requested, repeats=5):
    """Opens the page until the worker keeps it, then starts it repeats times from the worker's
    cache, from the network and from the network as a phone's connection has it, each kind
    once a repeat, in shuffled order; their times until painted, and what the server was asked
    for until the worker kept the page."""
    del requested[:]
    watch(driver)
    # By the folder's address, as an installed page starts.
    open_watched(driver, url)
    deadline = time.time() + 20
    while not controlled(driver):
        if time.time() > deadline:
            raise SystemExit("the service worker never controlled the page")
        time.sleep(0.02)
    first_open = list(requested)
    driver.execute_cdp_cmd("Network.enable", {})
    times = {"worker": [], "network": [], "phone network": []}
    for _ in range(repeats):
        for kind in random.sample(list(times), len(times)):
            bypass = kind != "worker"
            driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": bypass})
            driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": bypass})
            driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                                   PHONE_NETWORK if kind == "phone network" else NO_THROTTLING)
            times[kind].append(open_watched(driver, url))
            came = driver.execute_script(
                "return performance.getEntriesByType('navigation')[0].deliveryType;")
            if (came == "cache-storage") != (kind == "worker"):
                raise SystemExit(f"the start from the {kind} came from {came!r}")
    return times, first_open


def main():
    with tempfile.TemporaryDirectory() as scratch:
        for name in os.listdir(FOLDER):
            os.symlink(os.path.abspath(os.path.join(FOLDER, name)), os.path.join(scratch, name))
        requested = []
        with served(scratch, requested) as url:
            with chromium() as driver:
                static_floor(driver, url, scratch)
            # Start-up: each kind once a round, in an order shuffled from round to round.
            start = {"index.html": [], "static.html": []}
            ratios = []
            for _ in range(ROUNDS):
                kinds = list(start)
                random.shuffle(kinds)
                times = {}
                for kind in kinds:
                    with chromium() as driver:
                        watch(driver)
                        times[kind] = open_watched(driver, url + kind)
                    start[kind].append(times[kind])
                ratios.append(times["index.html"] / times["static.html"])
            kept = {"worker": [], "network": [], "phone network": []}
            kept_ratios = []
            for _ in range(ROUNDS):
                with chromium() as driver:
                    times, first_open = kept_starts(driver, url, requested)
                for kind in kept:
                    kept[kind] += times[kind]
                kept_ratios.append(statistics.median(times["worker"])
                                   / statistics.median(times["network"]))
            applied = []
            with chromium() as driver:
                watch(driver)
                for _ in range(ROUNDS):
                    applied.append(apply_count(driver, url))
                table = driver.find_element(By.CLASS_NAME, "ws-table")
                origin = ScrollOrigin.from_element(table)
                for _ in range(100):
                    ActionChains(driver).scroll_from_origin(origin, 0, 100).perform()
                wheel = steps(driver, 100)
                driver.execute_script("document.querySelector('.ws-table').scrollTop = 0;")
                time.sleep(0.2)
                driver.find_element(By.CSS_SELECTOR, '[data-name="Text2_0"]').click()
                steps(driver, 1)
                for _ in range(100):
                    ActionChains(driver).send_keys(Keys.TAB).perform()
                tab = steps(driver, 100)

    print(f"cores: {len(os.sched_getaffinity(0))}, rounds: {ROUNDS}")
    # The folder's own address is its index.html.
    files = [(path.strip("/") or "index.html", status) for path, status in first_open]
    transfer = {name: gzipped(name) for name in dict.fromkeys(name for name, _ in files)}
    whole = sum(transfer[name] for name, status in files if status == 200)
    print("transfer (gzip -9) of what the first open asked for: "
          + ", ".join(f"{k} {v} B" for k, v in transfer.items())
          + f"; {sum(transfer.values())} B = {sum(transfer.values()) / 1024:.1f} KB (at most 64 KB);"
          f" {len(files)} requests, those answered in full {whole} B = {whole / 1024:.1f} KB")
    page, floor = statistics.median(start["index.html"]), statistics.median(start["static.html"])
    print(f"start-up until painted, median: page {page:.1f} ms, static floor {floor:.1f} ms, "
          f"median of the rounds' ratios {statistics.median(ratios):.2f} (at most 1.3)")
    worker, network, phone = (statistics.median(kept[kind]) for kind in kept)
    print(f"start-up once kept, until painted, median: from the worker's cache {worker:.1f} ms, "
          f"from the network {network:.1f} ms (median of the rounds' ratios "
          f"{statistics.median(kept_ratios):.2f}, at most 1), from a phone's network (emulated "
          f"Slow 4G) {phone:.1f} ms")
    first = applied[0][0]
    rest = [took for took, _ in applied]
    print(f"32767 rows applied until the next frame: first {first:.1f} ms, median "
          f"{statistics.median(rest):.1f} ms, slowest {max(rest):.1f} ms (at most 50); "
          f"<input> elements {max(n for _, n in applied)} (at most 200)")
    for what, taken in (("a wheel notch", wheel), ("Tab, row to row", tab)):
        ms = [t for t, _, _ in taken]
        frames = [f for _, f, _ in taken]
        unseen = statistics.median(r for _, _, r in taken)
        print(f"{what} at 32767 rows: drawn in frame {statistics.median(frames):g} (median; "
              f"1 is the next), the slowest in frame {max(frames)}; until drawn median "
              f"{statistics.median(ms):.1f} ms, slowest {max(ms):.1f} ms, of which the page "
              f"had not yet seen the event {unseen:.1f} ms (median)")


if __name__ == "__main__":
    main()
