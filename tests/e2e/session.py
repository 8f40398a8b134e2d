# SPDX-License-Identifier: MIT
"""What every user's session shares: checks that go on after a failure, so that one run
names every fault it meets, and the closing line that CTest's log and CI read."""
import sys
import time

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)


def eventually(condition, what, timeout=5.0):
    """Checks a condition that a busy machine may take a moment to bring about."""
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            check(False, what)
            return
        time.sleep(0.05)


def finish():
    print(f"{1 if not failures else 0} passed, {1 if failures else 0} failed")
    sys.exit(1 if failures else 0)
