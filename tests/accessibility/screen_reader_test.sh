#!/usr/bin/env bash
# Reads the real Tovrelo with a screen reader's own library: the program runs
# under a virtual X server in a D-Bus session with the accessibility bus of
# a desktop, told (as a screen reader tells it) that a screen reader is
# listening; screen_reader_client.py then finds it on that bus, types and
# moves through it with real keys, and reads what a screen reader would
# read. The demo installation of Debian's MAME gives the games. What the
# client read is kept in transcript.txt of the output folder, beside
# screenshots and the data folder.
#
# Usage: screen_reader_test.sh TOVRELO REGISTER_MAME OUTPUT_FOLDER
# Exits 77 (skipped) when something it needs is missing; with CI=true that
# is a failure instead.
set -euo pipefail
# The keys and names below are the English ones, whatever the user's language.
export LANGUAGE=en

here="$(cd "$(dirname "$0")" && pwd)"
# Debian's own Python, which python3-pyatspi is installed for.
python=/usr/bin/python3

missing() {
    if [ "${CI:-}" = true ]; then
        echo "screen reader test failed: $1 is missing (CI=true)" >&2
        exit 1
    fi
    echo "screen reader test skipped: $1 is missing"
    exit 77
}

if [ "${1:-}" != --inside ]; then
    for tool in xvfb-run xdotool xwd convert dbus-run-session dbus-send /usr/games/mame \
        /usr/libexec/at-spi-bus-launcher "$python"; do
        command -v "$tool" >/dev/null || missing "$tool"
    done
    "$python" -c 'import pyatspi' 2>/dev/null || missing "python3-pyatspi"
    out="$3"
    rm -rf "$out"
    mkdir -p "$out/home" "$out/runtime"
    chmod 700 "$out/runtime"
    # The session's buses and their settings stay in the output folder: the
    # accessibility bus would otherwise keep its socket in the user's cache
    # and remember "a screen reader runs" in the user's settings.
    export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_CACHE_HOME="$out/home/.cache" \
        XDG_DATA_HOME="$out/home/.local/share" XDG_RUNTIME_DIR="$out/runtime" \
        GSETTINGS_BACKEND=memory
    # Without -noreset the server resets whenever its last client leaves, and
    # a program connecting at that moment is refused.
    exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp -noreset" \
        dbus-run-session -- bash "$here/screen_reader_test.sh" --inside "$@"
fi
shift

tovrelo="$1" register="$2" out="$(cd "$3" && pwd)"
e2e="$here/../e2e"
# shellcheck source=../../scripts/lib/demo.sh
source "$here/../../scripts/lib/demo.sh"
# shellcheck source=../e2e/e2e_steps.sh
source "$e2e/e2e_steps.sh"
trap 'fail "stopped at line $LINENO: $BASH_COMMAND"' ERR

data="$out/data" demo="$out/demo-mame"
mkdir -p "$data" "$out/screenshots" "$HOME/.mame"
# The data folder is the program's own folder, so the program goes there.
cp "$tovrelo" "$data/tovrelo"
printf 'video soft\nsound none\nskip_gameinfo 1\n' >"$HOME/.mame/mame.ini"

step "Preparing the demo installation"
# Every demo game gets its set, but MAME takes no snapshots: they cost most
# of the demo's time and nothing here reads them. Pong's two games get an
# artwork picture instead, for the information window to show.
demo_listed+=("${demo_playable[@]}")
demo_playable=()
(unset DISPLAY && make_demo_folder "$demo" && "$register" "$data" "$demo/mame") \
    >"$out/prepare.log" 2>&1
for game in pong pongd; do
    convert -size 64x48 xc:navy "png:$demo/artwork/$game.png"
done

step "Starting the accessibility bus, and a screen reader's switch"
# A desktop session starts the bus; a screen reader, when it starts, says
# so, and Qt switches its bridge on when it sees that at start-up.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:true >/dev/null

step "Starting Tovrelo"
# In a sanitizer build: as in the end-to-end test.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" \
    LSAN_OPTIONS="suppressions=$e2e/leak_suppressions.txt" \
    "$data/tovrelo" >"$out/tovrelo.log" 2>&1 &
tovrelo_pid=$!
trap 'kill "$tovrelo_pid" 2>/dev/null || true' EXIT
main="$(wait_for_window '^Tovrelo$' "$tovrelo_pid")"

step "Reading Tovrelo as a screen reader does"
if ! "$python" "$here/screen_reader_client.py" "$main" "$data" "$out/transcript.txt"; then
    fail "the screen reader client could not read everything (see above)"
fi
screenshot 01-after-reading

step "Ctrl+W closes Tovrelo"
keys ctrl+w
wait_for_exit "$tovrelo_pid"
trap - EXIT
echo "Screen reader test passed; what the client read is in $out/transcript.txt"
