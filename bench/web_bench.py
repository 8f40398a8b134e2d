# SPDX-License-Identifier: MIT
"""The web page's figures, side by side in one run, each in a fresh headless Chromium, for
each build folder given (builds to compare, such as main's and a branch's, measured in the
same rounds):

- transfer: the files a browser asks for the first time it opens the page, until the service
  worker keeps them, each gzipped;
- start-up, from navigation until the window has been painted, against a floor: the same
  page's 18 controls, texts and faces as static HTML, with no script and no WebAssembly; and
  on the way, whether the WebAssembly was compiled as it streamed in, what the page fetched
  before the frame that draws the window, and when the worker was registered;
- start-up once the worker keeps the page, from its cache and from the network (the worker and
  the browser's HTTP cache bypassed), also over an emulated phone's connection, in the same
  browser;
- a count of 32767 applied, from the click on 确定 until the frame after it is drawn, and the
  <input> elements in the page then;
- at 32767 rows, a wheel notch over the course table and a Tab from row to row: the frame that
  draws it (the next is 1), and the time until it has been drawn;
- on a phone upright (360×740, the arrangement for fingers): a count of 32767 applied, and a
  reload with a full sheet of 32767 rows kept, each course named a name of its own;
- at 32767 rows, the window kept in the tab: keys typed into a course field at random intervals,
  some of them while the page writes its record, each until drawn; one write of the record
  and its length, for the rows as a count makes them and for a full sheet in score entry (names,
  credits, scores and grade points in every row); and a reload until painted with each kept,
  against a reload of the page at its start.

usage: web_bench.py FOLDER... [ROUNDS]   (taskset -c 0,1 ... for the figures on two cores)
"""
import json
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
from web_page import chromium, controlled, hold_phone, served  # noqa: E402

ARGS = sys.argv[1:]
ROUNDS = int(ARGS.pop()) if ARGS and ARGS[-1].isdigit() else 15
FOLDERS = ARGS

# Before any of the page's own scripts: the time of the first frame drawn with the window in
# it, from navigation; and for a click, a key or a wheel turn, the frame that draws what it
# changed (1: the next frame) and the time from the event until that frame has been drawn,
# when the frame after it begins, of which the page's script had not yet seen the event for
# the first part. A wheel turn changes the rows at the scroll event it causes. Also how the
# WebAssembly was compiled and when (streamed: from the response as it arrives; else from its
# bytes once all have arrived), and when the page registered its service worker.
WATCH = """
window.wsBench = {drawn: null, painted: null, steps: [], compiled: null, ready: null,
                  registered: null};
(function () {
    const streaming = WebAssembly.instantiateStreaming, whole = WebAssembly.instantiate;
    function watched(how, compile) {
        return function (...args) {
            return compile.apply(this, args).then((result) => {
                if (result.instance) {
                    wsBench.compiled = how;
                    wsBench.ready = performance.now();
                }
                return result;
            });
        };
    }
    if (streaming) WebAssembly.instantiateStreaming = watched('streamed', streaming);
    WebAssembly.instantiate = watched('from its bytes', whole);
    const workers = navigator.serviceWorker;
    if (workers) {
        const register = workers.register.bind(workers);
        workers.register = (...args) => {
            wsBench.registered = performance.now();
            return register(...args);
        };
    }
})();
(function () {
    let frame = 0, wheel = null;
    function count() { frame++; requestAnimationFrame(count); }
    requestAnimationFrame(count);
    function onFrame() {
        const w = document.querySelector('.ws-window');
        if (w !== null && !w.hidden) {
            wsBench.drawn = performance.now();  // not the frame's stamp, which may be long past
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


def first_visit(driver, url):
    """A first visit, once painted: the time painted; how the WebAssembly was compiled and how
    long after its last byte had arrived it was ready; the files fetched before the frame that
    draws the window, in their order; and how long after that frame began the worker was
    registered (None: not within a second)."""
    painted = open_watched(driver, url)
    deadline = time.time() + 1
    while (driver.execute_script("return wsBench.compiled !== null && wsBench.registered === null")
           and time.time() < deadline):
        time.sleep(0.02)
    seen = driver.execute_script(
        "const b = wsBench, r = performance.getEntriesByType('resource');"
        "const wasm = r.find((e) => e.name.endsWith('.wasm'));"
        "return [b.compiled, wasm && b.ready !== null ? b.ready - wasm.responseEnd : null,"
        " r.filter((e) => e.startTime < b.drawn).map((e) => e.name.split('/').pop()),"
        " b.registered === null ? null : b.registered - b.drawn];")
    return (painted, *seen)


def compile_whole(driver, url):
    """The time to compile the page's WebAssembly from its bytes, all of them at hand, in ms.
    A custom section of random bytes at its end makes it a module the browser has not
    compiled before, which it would take from its cache."""
    return driver.execute_async_script(
        "const done = arguments[1];"
        "fetch(arguments[0]).then((r) => r.arrayBuffer()).then((buffer) => {"
        "  const bytes = new Uint8Array(buffer.byteLength + 11);"
        "  bytes.set(new Uint8Array(buffer));"
        "  bytes.set([0, 9, 1, 120], buffer.byteLength);"
        "  crypto.getRandomValues(bytes.subarray(buffer.byteLength + 4));"
        "  const start = performance.now();"
        "  return WebAssembly.compile(bytes).then(() => done(performance.now() - start));"
        "});", url + "index.wasm")


def steps(driver, count):
    deadline = time.time() + 10
    while len(driver.execute_script("return wsBench.steps")) < count:
        if time.time() > deadline:
            raise SystemExit("a step was never drawn")
        time.sleep(0.01)
    taken = driver.execute_script("const s = wsBench.steps; wsBench.steps = []; return s;")
    return taken[:count]


def static_floor(driver, url, folder):
    """The page as it stands once opened, its manifest named, written as static HTML without
    its scripts and without the early request for the program's WebAssembly."""
    driver.get(url + "index.html")
    while not (driver.find_elements(By.CSS_SELECTOR, ".ws-window:not([hidden])")
               and driver.find_elements(By.CSS_SELECTOR, "link[rel=manifest]")):
        time.sleep(0.02)
    html = driver.execute_script(
        "const d = document.documentElement.cloneNode(true);"
        "d.querySelectorAll('script, link[rel=preload]').forEach((s) => s.remove());"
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


def gzipped(folder, name):
    return len(subprocess.run(["gzip", "-9", "-c", os.path.join(folder, name)],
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


def measure(driver, url):
    """At 32767 rows, in one browser: the count applied, then a wheel notch and a Tab from row
    to row, and the WebAssembly compiled from its bytes."""
    watch(driver)
    applied = [apply_count(driver, url) for _ in range(ROUNDS)]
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
    compiling = [compile_whole(driver, url) for _ in range(ROUNDS)]
    return applied, wheel, tab, compiling


KEY = "weighted-score"
# Where the page keeps no record (a build before it did), its reloads start fresh and its writes
# write nothing.
WRITE = """
sessionStorage.removeItem('%s');
document.dispatchEvent(new Event('input'));  // a change, written as the page goes
const start = performance.now();
window.dispatchEvent(new PageTransitionEvent('pagehide'));
return [performance.now() - start, (sessionStorage.getItem('%s') || '').length];
""" % (KEY, KEY)


def full_record():
    """A record as the page writes it of 32767 rows in score entry, every field filled."""
    fields = ["2", "32767", "Text2_0", "0", "32767", ""]
    for i in range(32767):
        fields += ["95", f"课程{i}", "3", "4"]
    return "weighted-score sheet 1\n" + "".join(f"{len(f.encode())}:{f}" for f in fields)


def reload_watched(driver):
    """A reload until painted, once the page has been still long enough to have written what
    it keeps, which a reload would otherwise write first."""
    time.sleep(1.5)
    driver.refresh()
    deadline = time.time() + 20
    while driver.execute_script("return window.wsBench && wsBench.painted") is None:
        if time.time() > deadline:
            raise SystemExit("the reloaded window was never painted")
        time.sleep(0.02)
    return driver.execute_script("return wsBench.painted")


def rows_shown(driver):
    """The course rows the table holds, by its row count less the header row; None for a build
    whose table has no count."""
    return driver.execute_script(
        "const table = document.querySelector('[role=table][aria-rowcount]');"
        " return table ? table.getAttribute('aria-rowcount') - 1 : null")


def kept_sheet(driver, url):
    """At 32767 rows, in one browser: reloads at the start; keys typed at random intervals; the
    record written and the page reloaded with it, for the rows of a count and for a full sheet
    planted in the tab's storage."""
    watch(driver)
    open_watched(driver, url + "index.html")
    fresh = [reload_watched(driver) for _ in range(ROUNDS)]
    apply_count(driver, url)
    driver.find_element(By.CSS_SELECTOR, '[data-name="Text2_0"]').click()
    time.sleep(0.2)
    steps(driver, 1)
    for _ in range(40):
        ActionChains(driver).send_keys("1").perform()
        time.sleep(random.uniform(0, 1.5))
    typed = steps(driver, 40)
    written = [driver.execute_script(WRITE) for _ in range(ROUNDS)]
    restored = [reload_watched(driver) for _ in range(ROUNDS)]
    restored_rows = rows_shown(driver)
    plant_full_sheet(driver)
    full = [reload_watched(driver) for _ in range(ROUNDS)]
    full_rows = rows_shown(driver)
    full_written = [driver.execute_script(WRITE) for _ in range(ROUNDS)]
    return fresh, typed, written, restored, restored_rows, full, full_rows, full_written


def plant_full_sheet(driver):
    """A full sheet planted in the tab's storage for one reload; the page then keeps it."""
    plant = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
        "source": f"sessionStorage.setItem('{KEY}', {json.dumps(full_record())});"})
    reload_watched(driver)
    driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                           {"identifier": plant["identifier"]})


def phone(driver, url):
    """On a phone upright, in one browser: the count applied; the full sheet reloaded."""
    watch(driver)
    hold_phone(driver, 360, 740)
    applied = [apply_count(driver, url)[0] for _ in range(ROUNDS)]
    plant_full_sheet(driver)
    full = [reload_watched(driver) for _ in range(ROUNDS)]
    return applied, full, rows_shown(driver)


def report_phone(applied, full, full_rows):
    print(f"on a phone, 32767 rows applied until the next frame: first {applied[0]:.1f} ms, "
          f"median {statistics.median(applied):.1f} ms, slowest {max(applied):.1f} ms")
    print(f"on a phone, a full sheet kept ({full_rows} rows): a reload painted in "
          f"{statistics.median(full):.1f} ms (median, slowest {max(full):.1f} ms)")


def report_kept(fresh, typed, written, restored, restored_rows, full, full_rows, full_written):
    ms = [t for t, _, _ in typed]
    print(f"a key typed at 32767 rows, at random intervals: drawn in frame "
          f"{statistics.median(f for _, f, _ in typed):g} (median), the slowest in frame "
          f"{max(f for _, f, _ in typed)}; until drawn median {statistics.median(ms):.1f} ms, "
          f"slowest {max(ms):.1f} ms")
    print(f"a reload at the start until painted, median {statistics.median(fresh):.1f} ms")
    for what, writes, reloads, rows in (("the rows of a count", written, restored, restored_rows),
                                        ("a full sheet", full_written, full, full_rows)):
        if writes[0][1] == 0:
            print(f"32767 rows, {what}: not kept; a reload shows {rows} rows, median "
                  f"{statistics.median(reloads):.1f} ms")
            continue
        times = [t for t, _ in writes]
        print(f"32767 rows, {what}: written in {statistics.median(times):.1f} ms (median, "
              f"slowest {max(times):.1f} ms), {writes[0][1]} characters; reloaded until painted "
              f"median {statistics.median(reloads):.1f} ms, slowest {max(reloads):.1f} ms, "
              f"showing {rows} rows")


def report(folder, visits, start, kept, kept_ratios, first_open, applied, wheel, tab,
           compiling):
    print(f"== {folder}")
    # The folder's own address is its index.html.
    files = [(path.strip("/") or "index.html", status) for path, status in first_open]
    transfer = {name: gzipped(folder, name) for name in dict.fromkeys(n for n, _ in files)}
    whole = sum(transfer[name] for name, status in files if status == 200)
    print("transfer (gzip -9) of what the first open asked for: "
          + ", ".join(f"{k} {v} B" for k, v in transfer.items())
          + f"; {sum(transfer.values())} B = {sum(transfer.values()) / 1024:.1f} KB"
          f" (at most 48 KB);"
          f" {len(files)} requests, those answered in full {whole} B = {whole / 1024:.1f} KB")
    page, floor = statistics.median(start["index.html"]), statistics.median(start["static.html"])
    print(f"start-up until painted, median: page {page:.1f} ms, static floor {floor:.1f} ms, "
          f"ratio of the medians {page / floor:.2f} (at most 1.2)")
    compiled = sorted({how for _, how, _, _, _ in visits}, key=str)
    after = [late for _, _, late, _, _ in visits if late is not None]
    fetched = sorted({", ".join(names) for _, _, _, names, _ in visits})
    registered = [late for _, _, _, _, late in visits if late is not None]
    print(f"first visits: the WebAssembly compiled {' and '.join(map(str, compiled))}, ready "
          f"{statistics.median(after):.1f} ms (median) after its last byte had arrived; "
          f"compiled from its bytes once all had arrived it takes "
          f"{statistics.median(compiling):.1f} ms (median)")
    print(f"fetched before the frame that draws the window: {' | '.join(fetched)}; the worker "
          f"registered {min(registered):.1f} to {max(registered):.1f} ms after that frame began "
          f"({len(registered)} of {len(visits)} visits within a second)")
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


def main():
    with tempfile.TemporaryDirectory() as scratch:
        # Each folder served in a folder of its own, numbered, beside the others.
        for n, folder in enumerate(FOLDERS):
            os.mkdir(os.path.join(scratch, str(n)))
            for name in os.listdir(folder):
                os.symlink(os.path.abspath(os.path.join(folder, name)),
                           os.path.join(scratch, str(n), name))
        requested = []
        with served(scratch, requested) as root:
            urls = [f"{root}{n}/" for n in range(len(FOLDERS))]
            with chromium() as driver:
                for n, url in enumerate(urls):
                    static_floor(driver, url, os.path.join(scratch, str(n)))
            # Start-up: each kind of each folder once a round, in an order shuffled from round
            # to round.
            start = [{"index.html": [], "static.html": []} for _ in FOLDERS]
            visits = [[] for _ in FOLDERS]
            for _ in range(ROUNDS):
                kinds = [(n, kind) for n in range(len(FOLDERS)) for kind in start[n]]
                random.shuffle(kinds)
                for n, kind in kinds:
                    with chromium() as driver:
                        watch(driver)
                        visit = first_visit(driver, urls[n] + kind)
                    start[n][kind].append(visit[0])
                    if kind == "index.html":
                        visits[n].append(visit)
            kept = [{"worker": [], "network": [], "phone network": []} for _ in FOLDERS]
            kept_ratios = [[] for _ in FOLDERS]
            first_open = [None for _ in FOLDERS]
            for _ in range(ROUNDS):
                for n in random.sample(range(len(FOLDERS)), len(FOLDERS)):
                    with chromium() as driver:
                        times, opened = kept_starts(driver, urls[n], requested)
                    first_open[n] = [(path[len(f"/{n}"):], status) for path, status in opened]
                    for kind in kept[n]:
                        kept[n][kind] += times[kind]
                    kept_ratios[n].append(statistics.median(times["worker"])
                                          / statistics.median(times["network"]))
            measured = []
            kept_sheets = []
            phones = []
            for url in urls:
                with chromium() as driver:
                    measured.append(measure(driver, url))
                with chromium() as driver:
                    kept_sheets.append(kept_sheet(driver, url))
                with chromium() as driver:
                    phones.append(phone(driver, url))

    print(f"cores: {len(os.sched_getaffinity(0))}, rounds: {ROUNDS}, load average at the end: "
          + " ".join(f"{load:.1f}" for load in os.getloadavg()))
    for n, folder in enumerate(FOLDERS):
        report(folder, visits[n], start[n], kept[n], kept_ratios[n], first_open[n],
               *measured[n])
        report_kept(*kept_sheets[n])
        report_phone(*phones[n])


if __name__ == "__main__":
    main()
