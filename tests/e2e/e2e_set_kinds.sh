# End-to-end steps for ROM sets kept as 7z archives and as folders. Sourced by
# end_to_end_test.sh after e2e_steps.sh; uses its $out, $demo and $main.

# The 32-byte signature header of a 7z archive whose next header is empty:
# what 7-Zip itself writes for an archive without entries.
write_empty_7z() {
    { printf '7z\274\257\047\034\000\004\215\233\325\017' && head -c 20 /dev/zero; } >"$1"
}

# A machine without ROMs never opens its set, so the archive is shown to a
# machine that needs ROMs: MAME looks into it for each and names an archive
# it cannot read.
check_7z_read_by_mame() {
    local archive="$1" scratch="$out/7z-check"
    mkdir -p "$scratch"
    printf 'not a 7z archive at all' >"$scratch/pacman.7z"
    /usr/games/mame -rompath "$scratch" -verifyroms pacman >"$scratch/garbage.log" 2>&1 || true
    check "MAME names a 7z it cannot read" grep -q 'as 7z archive' "$scratch/garbage.log"
    cp "$archive" "$scratch/pacman.7z"
    /usr/games/mame -rompath "$scratch" -verifyroms pacman >"$scratch/empty.log" 2>&1 || true
    check "MAME looked for pacman's ROMs" grep -q 'pacman' "$scratch/empty.log"
    check "MAME reads the empty 7z" sh -c "! grep -q 'as 7z archive' '$scratch/empty.log'"
}

# Puts the text alone in the "Show:" box; the list has the focus before and
# the box after.
show_only() {
    keys Tab ctrl+a BackSpace
    xdotool type --delay 120 "$1"
    sleep 1
}

# Enter on the row started MAME for the game alone, in the demo folder; the
# test ends it. On an X server starved by a loaded machine a key press may
# arrive repeated, so each process found is checked rather than their number.
started_set_game() {
    local game="$1" pid name rest
    wait_until "MAME to start $game" game_started
    sleep 0.5
    while read -r pid name rest; do
        check "MAME is given $game alone (was: $name $rest)" test "$name $rest" = "$game "
        check "MAME for $game runs in the demo folder" test "$(readlink "/proc/$pid/cwd")" = "$demo"
        echo "MAME started: $name (process $pid)" >&2
    done < <(demo_games)
    screenshot "mame-$game"
    end_games
}

# Anti-Aircraft and Crash 'n Score are built from discrete logic, like Pong:
# MAME runs them from a set holding nothing.
set_kinds_steps() {
    step "A 7z set and a folder set are listed and MAME starts each"
    write_empty_7z "$out/empty.7z"
    check_7z_read_by_mame "$out/empty.7z"
    cp "$out/empty.7z" "$demo/roms/antiairc.7z"
    mkdir -p "$demo/roms/crashnsc"
    printf 'Crash and Score\n' >"$demo/roms/crashnsc/notes.txt"
    keys F5
    sleep 1
    local game
    for game in antiairc crashnsc; do
        show_only "$game"
        keys Tab Home Return
        started_set_game "$game"
    done
    show_only '[TTL]'
    screenshot 06-set-kinds
    show_only pon
}
