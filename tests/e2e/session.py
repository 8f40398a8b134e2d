# SPDX-License-Identifier: MIT
"""What every user's session shares: checks that go on after a failure, so that one run
names every fault it meets, a time limit, and the closing line that CTest's log and CI read."""
import signal
import sys
import time

failures = []


def time_limit(seconds):
    """A session that hangs fails instead of waiting for the test's time-out. The limit raises
    where the session hangs, so that the browser, server or program it started is closed on the
    way out, not left running after it."""
    def expired(signum, frame):
        raise TimeoutError(f"the session took longer than {seconds} s")
    signal.signal(signal.SIGALRM, expired)
    signal.alarm(seconds)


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
