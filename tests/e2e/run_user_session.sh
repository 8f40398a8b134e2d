#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Gives the user session a real X server and an accessibility bus of its own, then runs it.
# usage: run_user_session.sh PROGRAM
set -euo pipefail
here=$(dirname "$0")
program=$1
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${WS_SESSION_BUS:-}" ]; then
    exec env WS_SESSION_BUS=1 dbus-run-session -- "$0" "$@"
fi
# Xvfb picks a free display itself and writes its number once it accepts connections.
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
xvfb=$!
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
trap 'kill $xvfb $bus 2>/dev/null || true; rm -f "$number"' EXIT
for _ in $(seq 100); do
    [ -s "$number" ] && break
    sleep 0.1
done
display=:$(head -1 "$number")
# The accessibility bus answers once it is up; a busy machine may take a moment.
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
# Qt exposes its accessibility tree only when asked to or when a screen reader runs.
DISPLAY=$display QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 /usr/bin/python3 "$here/user_session.py" "$program"
