#!/usr/bin/env bash
# Drives the real Tovrelo against Debian's MAME as a person would: keys go
# through a virtual X server, games start as real MAME processes, and the
# files Tovrelo leaves behind are checked byte for byte. Screenshots and the
# data folder are kept in the output folder.
#
# Usage: end_to_end_test.sh TOVRELO REGISTER_MAME OUTPUT_FOLDER
# Exits 77 (skipped) when the virtual X server, xdotool or MAME is missing;
# with CI=true that is a failure instead.
set -euo pipefail
# The keys below are the English menus' letters, whatever the user's language.
export LANGUAGE=en

here="$(cd "$(dirname "$0")" && pwd)"

if [ "${1:-}" != --inside ]; then
    for tool in xvfb-run xdotool xwd convert /usr/games/mame; do
        if ! command -v "$tool" >/dev/null; then
            if [ "${CI:-}" = true ]; then
                echo "end-to-end test failed: $tool is missing (CI=true)" >&2
                exit 1
            fi
            echo "end-to-end test skipped: $tool is missing"
            exit 77
        fi
    done
    # Without -noreset the server resets whenever its last client leaves, and
    # a program connecting at that moment is refused.
    exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp -noreset" \
        bash "$here/end_to_end_test.sh" --inside "$@"
fi
shift

tovrelo="$1" register="$2" out="$3"
# shellcheck source=../../scripts/lib/demo.sh
source "$here/../../scripts/lib/demo.sh"
# shellcheck source=e2e_steps.sh
source "$here/e2e_steps.sh"
# shellcheck source=e2e_set_kinds.sh
source "$here/e2e_set_kinds.sh"
# A step that stops the test without a check of its own still says where.
trap 'fail "stopped at line $LINENO: $BASH_COMMAND"' ERR

rm -rf "$out"
mkdir -p "$out/screenshots" "$out/home/.mame"
out="$(cd "$out" && pwd)"
data="$out/data" demo="$out/demo-mame"
mkdir -p "$data"
# The data folder is the program's own folder, so the program goes there.
cp "$tovrelo" "$data/tovrelo"
# MAME reads its own settings from here: no sound device under Xvfb.
export HOME="$out/home"
printf 'video soft\nsound none\nskip_gameinfo 1\n' >"$HOME/.mame/mame.ini"

step "Preparing the demo installation"
# MAME takes the pictures without video; it needs no display for that.
(unset DISPLAY && prepare_demo "$demo" "$data" "$register") >"$out/prepare.log" 2>&1
apps_format='<?xml version="1.0" encoding="UTF-8"?>\r\n<apps>\r\n<head>\r\n<title>Applications</title>\r\n</head>\r\n<body>\r\n<app FullPath="%s"/>\r\n</body>\r\n</apps>\r\n'
expect_bytes "$data/Apps.xml" "$apps_format" "$demo/mame"
check "Drivers.lst holds MAME's whole list" grep -q $'^pong=Pong (Rev E) \\[TTL\\]\r$' "$data/Drivers.lst"

step "Starting Tovrelo"
# In a sanitizer build: the X keyboard library hands strndup buffers without
# a terminating NUL, which strndup allows but strict string checks report,
# and the libraries behind a real display keep some memory until exit.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" \
    LSAN_OPTIONS="suppressions=$here/leak_suppressions.txt" \
    "$data/tovrelo" >"$out/tovrelo.log" 2>&1 &
tovrelo_pid=$!
trap 'kill "$tovrelo_pid" 2>/dev/null || true; end_games' EXIT
main="$(wait_for_window '^Tovrelo$' "$tovrelo_pid")"
xdotool windowfocus "$main"
sleep 1
screenshot 01-catalogue

step "Typing \"pon\" leaves Pong and its clone"
xdotool type --delay 120 pon
sleep 1
screenshot 02-filtered
# Filtering keeps the rows in description order: "Pong (Rev E) [TTL]" comes
# before "Pong Doubles [TTL]" whatever order the folder lists the zips in.
keys Tab Home Return
first="$(started_game)"
keys End Return
last="$(started_game)"
check "the rows are pong then pongd (were $first, $last)" \
    test "$first $last" = "pong pongd"
# One step up from the last row is the first: two rows only.
keys Up Return
check "the row above the last is the first" test "$(started_game)" = "$first"

step "Ctrl+I shows MAME's own details of the game"
keys Home ctrl+i
info="$(wait_for_window '^Pong')"
check "the details come from -listxml" grep -q "<machine name=\"$first\"" "$data/Output.tmp"
sleep 1
screenshot 04-information
screenshot 04-information-window "$info"
xdotool windowfocus "$info"
xdotool key Escape
wait_for_no_window '^Pong'
check "closing the information window deletes Output.tmp" test ! -e "$data/Output.tmp"

# --- MAME's snapshots as the information window's picture
step "Without artwork, the information window shows MAME's newest snapshot"
check "the demo gives $first no artwork picture" test ! -e "$demo/artwork/$first.png"
check "MAME took its snapshot into snap/$first/" test -f "$demo/snap/$first/0000.png"
expect_picture_shown "$out/screenshots/04-information-window.png" "$demo/snap/$first/0000.png"
# MAME numbers a new snapshot on: a smaller one, so that the two differ.
(unset DISPLAY && take_snapshot "$demo" "$first" 200x150) >>"$out/prepare.log" 2>&1
check "MAME numbered its second snapshot 0001" test -f "$demo/snap/$first/0001.png"
keys Home ctrl+i
info="$(wait_for_window '^Pong')"
sleep 1
screenshot 04-information-newest-snapshot "$info"
expect_picture_shown "$out/screenshots/04-information-newest-snapshot.png" \
    "$demo/snap/$first/0001.png"
xdotool windowfocus "$info"
xdotool key Escape
wait_for_no_window '^Pong'
# --- end of MAME's snapshots

step "Insert hides a game while system drivers are hidden"
# View > Show System Drivers, checked on the first start, hides them.
keys alt+v s
keys Home Insert
sleep 1
screenshot 05-game-hidden
keys Home Return
check "$first is hidden, $last is left" test "$(started_game)" = "$last"

set_kinds_steps

step "Ctrl+W closes Tovrelo"
keys ctrl+w
wait_for_exit "$tovrelo_pid"
trap - EXIT

step "Checking the files Tovrelo left"
expect_bytes "$data/Apps.xml" "$apps_format" "$demo/mame"
expect_bytes "$data/System.lst" '%s\r\n' "$demo/roms/$first.zip"
# The information window's place was saved by Escape, the rest on closing;
# positions and sizes depend on the screen, the keys and the rest do not.
number='-?[0-9]+'
expect_lines "$data/Tovrelo.ini" '\[Windows\]' "InfoLeft=$number" "InfoTop=$number" \
    "MainLeft=$number" "MainWidth=$number" "MainTop=$number" "MainHight=$number" 'MainState=0' \
    '\[CoulmnWidths\]' "Title=$number" '\[Sorting\]' 'Order=0' 'Key=0' '\[Show\]' \
    'SystemDrivers=0' 'IncompleteSets=1'
check "Output.tmp is gone" test ! -e "$data/Output.tmp"
echo "End-to-end test passed; screenshots in $out/screenshots"
