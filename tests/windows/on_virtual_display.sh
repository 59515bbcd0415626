#!/usr/bin/env bash
# Runs the command on a virtual X server of its own. Exits 77 (skipped)
# without one; with CI=true that is a failure instead.
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
    if [ "${CI:-}" = true ]; then
        echo "xvfb-run is missing (CI=true)" >&2
        exit 1
    fi
    echo "skipped: xvfb-run is missing"
    exit 77
fi
exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -nolisten tcp -noreset" "$@"
