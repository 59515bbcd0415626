# The steps of the end-to-end test: waiting for windows and processes on the
# virtual X server, screenshots and file checks. Sourced by
# end_to_end_test.sh, which sets $out, $demo and $main.

step() {
    echo "== $*"
}

fail() {
    echo "FAILED: $*" >&2
    if [ -s "$out/tovrelo.log" ]; then
        echo "--- what Tovrelo printed" >&2
        tail -n 40 "$out/tovrelo.log" >&2
    fi
    screenshot failure || true
    exit 1
}

check() {
    local description="$1"
    shift
    "$@" || fail "$description"
}

# The whole screen, or one window: xwd draws a tool window black in a
# picture of the whole screen.
screenshot() {
    local window=(-root)
    [ -n "${2:-}" ] && window=(-id "$2")
    xwd "${window[@]}" -silent | convert xwd:- "png:$out/screenshots/$1.png"
}

# Keys go to the main window; without a window manager the X server does not
# move the keyboard focus back by itself when another window goes away.
keys() {
    # On a loaded machine the X server may refuse the focus for a moment.
    local tries
    for tries in 1 2 3 4 5; do
        xdotool windowfocus "$main" && break
        [ "$tries" = 5 ] && fail "the main window cannot be given the focus"
        sleep 1
    done
    sleep 0.3
    xdotool key --delay 150 "$@"
}

# Polls for up to a minute; MAME takes about a second per listing.
wait_until() {
    local description="$1"
    shift
    local tries
    for tries in $(seq 300); do
        if "$@"; then
            return 0
        fi
        sleep 0.2
    done
    fail "timed out waiting: $description"
}

visible_window() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

window_shown() {
    [ -n "$(visible_window "$1")" ]
}

window_gone() {
    [ -z "$(visible_window "$1")" ]
}

# With a process id, a process that ends before its window shows fails the
# test at once.
wait_for_window() {
    local name="$1" pid="${2:-}"
    wait_until "a window named $name" window_shown_by "$name" "$pid" >&2
    visible_window "$name"
}

window_shown_by() {
    if [ -n "$2" ] && ! kill -0 "$2" 2>/dev/null; then
        fail "the process that was to show a window named $1 ended"
    fi
    window_shown "$1"
}

wait_for_no_window() {
    wait_until "the window named $1 to close" window_gone "$1"
}

# Process ids of MAME processes started from the demo folder, with the
# arguments as they reached MAME, one per line: "pid arg1 arg2...".
demo_games() {
    local proc argv
    for proc in /proc/[0-9]*; do
        { argv="$(tr '\0' ' ' <"$proc/cmdline")"; } 2>/dev/null || continue
        case "$argv" in
            "$demo/mame "*) echo "${proc#/proc/} ${argv#"$demo/mame "}" ;;
        esac
    done
}

game_started() {
    [ -n "$(demo_games)" ]
}

# A game start is one real MAME process with one argument, the game, run in
# the demo folder. The test ends it at once and gives the game's name.
started_game() {
    local pid name
    wait_until "MAME to start a game" game_started
    sleep 0.5
    check "one MAME process only" test "$(demo_games | wc -l)" -eq 1
    read -r pid name rest <<<"$(demo_games)"
    check "MAME is given the game alone (was: $name $rest)" test -z "$rest"
    check "MAME for $name runs in the demo folder" test "$(readlink "/proc/$pid/cwd")" = "$demo"
    echo "MAME started: $name (process $pid)" >&2
    sleep 1
    screenshot "mame-$name"
    end_games
    echo "$name"
}

# MAME does not end on SIGTERM while a game runs.
end_games() {
    local pid
    for pid in $(demo_games | awk '{ print $1 }'); do
        kill -9 "$pid" 2>/dev/null || true
    done
    wait_until "MAME to end" no_games
}

no_games() {
    [ -z "$(demo_games)" ]
}

wait_for_exit() {
    local pid="$1" status=0
    wait_until "Tovrelo to end" eval "! kill -0 $pid 2>/dev/null"
    wait "$pid" || status=$?
    check "Tovrelo ends with status 0 (was $status)" test "$status" -eq 0
}

# The file's bytes must be exactly what the printf format and arguments give.
expect_bytes() {
    local file="$1" format="$2"
    shift 2
    # shellcheck disable=SC2059  # the format is the test's own
    printf "$format" "$@" >"$out/expected"
    if ! cmp -s "$file" "$out/expected"; then
        echo "--- expected $(basename "$file")" >&2
        od -c "$out/expected" | head -n 40 >&2
        echo "--- found" >&2
        od -c "$file" | head -n 40 >&2
        fail "$(basename "$file") differs"
    fi
    rm -f "$out/expected"
}

# Each line of the file must match the pattern of the same number (bash
# regular expressions, whole line) and end in CR LF; no line more or less.
expect_lines() {
    local file="$1"
    shift
    local patterns=("$@") lines=() line index=0
    mapfile -t lines <"$file"
    check "$(basename "$file") has ${#patterns[@]} lines (has ${#lines[@]})" \
        test "${#lines[@]}" -eq "${#patterns[@]}"
    for line in "${lines[@]}"; do
        check "line $((index + 1)) of $(basename "$file") ends in CR LF" test "${line: -1}" = $'\r'
        line="${line%$'\r'}"
        [[ "$line" =~ ^${patterns[index]}$ ]] ||
            fail "line $((index + 1)) of $(basename "$file") is \"$line\", not ${patterns[index]}"
        index=$((index + 1))
    done
}

# --- Pictures in the information window

# How far the part of the window shot at GEOMETRY (WxH+X+Y) is from the
# picture stretched to WxH as the window stretches it (nearest pixel): the
# root mean square error of the colours, from 0 (the same) to 1. ImageMagick
# reads no pipes under Debian's policy, so the parts go through files.
picture_distance() {
    local shot="$1" geometry="$2" picture="$3" report
    convert "$shot" -crop "$geometry" +repage "png:$out/shown.png"
    convert "$picture" -sample "${geometry%%+*}!" "png:$out/expected.png"
    # compare exits 1 when the pictures differ at all; the figure tells how much.
    report="$(compare -metric RMSE "$out/shown.png" "$out/expected.png" null: 2>&1 || true)"
    rm -f "$out/shown.png" "$out/expected.png"
    sed -E 's/.*\(([0-9.e+-]+)\).*/\1/' <<<"$report"
}

# The number of pixels of the part of the window shot at GEOMETRY that
# differ from the colour.
pixels_unlike() {
    local shot="$1" geometry="$2" colour="$3" report
    convert "$shot" -crop "$geometry" +repage "png:$out/shown.png"
    convert -size "${geometry%%+*}" "xc:$colour" "png:$out/expected.png"
    report="$(compare -metric AE -fuzz 5% "$out/shown.png" "$out/expected.png" null: 2>&1 || true)"
    rm -f "$out/shown.png" "$out/expected.png"
    echo "${report%% *}"
}

# The information window shot shows the picture, clamped to 256 pixels on
# each side, at its bottom right corner, 6 pixels from the edges; above it is
# the window's background, so that no larger picture is shown there.
expect_picture_shown() {
    local shot="$1" picture="$2" width height left top distance background differing
    read -r width height <<<"$(identify -format '%w %h' "$picture")"
    [ "$width" -gt 256 ] && width=256
    [ "$height" -gt 256 ] && height=256
    left=$((500 - 6 - width)) top=$((300 - 6 - height))
    distance="$(picture_distance "$shot" "${width}x${height}+$left+$top" "$picture")"
    echo "The shown picture is $distance from $(basename "$picture") (0: the same, 1: unlike)"
    check "the information window shows $picture (distance $distance)" \
        awk -v d="$distance" 'BEGIN { exit !(d != "" && d + 0 < 0.05) }'
    # The top right corner, beside the centred title, is background.
    background="$(convert "$shot" -format '%[pixel:p{490,12}]' info:)"
    differing="$(pixels_unlike "$shot" "${width}x4+$left+$((top - 5))" "$background")"
    check "only background above the picture ($differing pixels differ)" test "$differing" = 0
}
# --- end of pictures in the information window
