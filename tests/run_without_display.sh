#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/run where there is no display and no Qt platform was chosen: it must say that the
# program needs a graphical session and stop with status 1 at once, before building anything.
# usage: run_without_display.sh SOURCE_DIR
set -uo pipefail
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$1/tools/run" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 1 ]; then
    echo "tools/run exited with $status, not 1" >&2
    exit 1
fi
if ! grep -q "needs a graphical session (X11 or Wayland)" <<<"$output"; then
    echo "tools/run did not say that it needs a graphical session" >&2
    exit 1
fi
