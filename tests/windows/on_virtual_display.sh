#!/usr/bin/env bash
# Runs a Windows program that shows real windows: on a virtual X server of its
# own, in a Wine prefix of its own (made anew), as Wine's desktop process
# takes the display of the program that starts it and the other tests run
# without one. Exits 77 (skipped) without a virtual X server; with CI=true
# that is a failure instead.
#
# Usage: on_virtual_display.sh PREFIX RUN_UNDER_WINE PROGRAM [ARGUMENTS...]
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
    if [ "${CI:-}" = true ]; then
        echo "xvfb-run is missing (CI=true)" >&2
        exit 1
    fi
    echo "skipped: xvfb-run is missing"
    exit 77
fi
if [ "${1:-}" = --inside ]; then
    shift
    export TOVRELO_WINEPREFIX="$1" TOVRELO_WINE_DISPLAY=1
    shift
    # Made on the display too: the desktop process it starts stays.
    "$(dirname "$1")/make-wine-prefix" >/dev/null 2>&1
    exec "$@"
fi
exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -nolisten tcp -noreset" \
    bash "$0" --inside "$@"
