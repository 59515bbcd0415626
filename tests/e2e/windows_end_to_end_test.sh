#!/usr/bin/env bash
# The Windows program as a Windows user gets it, under Wine on a virtual X
# server: installed silently with the installer into Program Files, a
# stand-in MAME (the stub, answering with Debian's MAME's own lists)
# registered through the settings window and its native file dialog, a game
# started by type-ahead and Enter, the files left in %LOCALAPPDATA%\Tovrelo
# checked byte for byte, the portable zip run from a folder of its own, and
# the program uninstalled silently, the user's files kept. Window shots are
# kept in OUTPUT_FOLDER/screenshots.
#
# Usage: windows_end_to_end_test.sh INSTALLER ZIP STUB_MAME OUTPUT_FOLDER
# Exits 77 (skipped) when Wine, the virtual X server, xdotool or MAME is
# missing; with CI=true that is a failure instead.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"

wine_program=""
for candidate in wine64 /usr/lib/wine/wine64 wine; do
    if command -v "$candidate" >/dev/null 2>&1; then
        wine_program="$(command -v "$candidate")"
        break
    fi
done

if [ "${1:-}" != --inside ]; then
    for tool in xvfb-run xdotool xwd convert /usr/games/mame "${wine_program:-wine64}"; do
        if ! command -v "$tool" >/dev/null; then
            if [ "${CI:-}" = true ]; then
                echo "Windows end-to-end test failed: $tool is missing (CI=true)" >&2
                exit 1
            fi
            echo "Windows end-to-end test skipped: $tool is missing"
            exit 77
        fi
    done
    exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp -noreset" \
        bash "$here/windows_end_to_end_test.sh" --inside "$@"
fi
shift

installer="$1" zip="$2" stub="$3" out="$4"
# shellcheck source=../../scripts/lib/demo.sh
source "$here/../../scripts/lib/demo.sh"
# shellcheck source=e2e_steps.sh
source "$here/e2e_steps.sh"
trap 'fail "stopped at line $LINENO: $BASH_COMMAND"' ERR

rm -rf "$out"
mkdir -p "$out/screenshots"
out="$(cd "$out" && pwd)"
prefix="$out/wine-prefix"

# Wine in a prefix of this test's own; English, as the keys below are the
# English menus' letters. No WINEPATH: the installed program finds every DLL
# it needs in its own folder or nowhere.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WINEPATH
win() {
    "$wine_program" "$@"
}

unix_path() {
    win winepath -u "$1" 2>/dev/null | tr -d '\r'
}

# A window shot; the whole screen would show Wine's windows black.
shoot() {
    xwd -id "$2" -silent | convert xwd:- "png:$out/screenshots/$1.png"
}

# Keys to one window, focused first.
keys_to() {
    local window="$1"
    shift
    xdotool windowfocus "$window" 2>/dev/null || true
    sleep 0.3
    xdotool key --delay 150 "$@"
}

# The lines the stand-in MAME logged, without the CR of none (its own logs
# have LF ends).
logged() {
    [ -f "$mame/$1" ] && cat "$mame/$1" || true
}

step "Making a Windows installation"
TOVRELO_WINEPREFIX="$prefix" TOVRELO_WINE_DISPLAY=1 "$here/../../cmake/make-wine-prefix" >"$out/wineboot.log" 2>&1 ||
    fail "the Wine prefix cannot be made: $(tail -n 3 "$out/wineboot.log")"

step "Installing silently"
(cd "$out" && win "$(win winepath -w "$installer" 2>/dev/null | tr -d '\r')" /S)
program_folder="$prefix/drive_c/Program Files/Tovrelo"
check "tovrelo.exe is in Program Files" test -f "$program_folder/tovrelo.exe"
check "the uninstaller is beside it" test -f "$program_folder/Uninstall.exe"
installed_files="$(cd "$program_folder" && find . -type f | sort)"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovrelo'
registry_value() {
    win reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
check "the installed programs list Tovrelo" test "$(registry_value DisplayName)" = Tovrelo
check "with its version" test "$(registry_value DisplayVersion)" = "$(basename "$installer" | sed -E 's/^Tovrelo-(.*)-win64\.exe$/\1/')"
check "and its uninstaller" test "$(registry_value UninstallString)" = '"C:\Program Files\Tovrelo\Uninstall.exe"'
start_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tovrelo"
check "the Start menu has Tovrelo" test -f "$start_menu/Tovrelo.lnk"

# Greek and Cyrillic: no ANSI code page has both.
step "A stand-in MAME in a folder no ANSI code page can name"
# The stub, answering as Debian's MAME does; the demo's ROMs, icons and
# snapshots (taken by Debian's MAME) beside it.
mame_windows='C:\Spiele\MAME Ωμέγα Игры'
mame="$prefix/drive_c/Spiele/MAME Ωμέγα Игры"
(unset DISPLAY && make_demo_folder "$out/demo-mame") >"$out/prepare.log" 2>&1
mkdir -p "$mame/listxml"
cp "$stub" "$mame/mame.exe"
cp -r "$out/demo-mame/roms" "$out/demo-mame/artwork" "$out/demo-mame/snap" "$mame/"
/usr/games/mame -listfull >"$mame/listfull.txt" 2>/dev/null
/usr/games/mame -listclones >"$mame/listclones.txt" 2>/dev/null
/usr/games/mame -version | head -n 1 >"$mame/version.txt"
for game in pong; do
    /usr/games/mame -listxml "$game" >"$mame/listxml/$game.xml" 2>/dev/null
done
printf 'rompath                   roms\r\nartpath                   artwork\r\nsnapshot_directory        snap\r\n' \
    >"$mame/mame.ini"

step "Starting the installed Tovrelo"
# Started in the stand-in's ROM folder, where the file dialog then opens: a
# name typed there is ASCII ("..\mame.exe"), as typing other letters into
# Wine is not reliable. Games must start in the MAME's folder nonetheless.
(cd "$mame/roms" && exec "$wine_program" "C:\\Program Files\\Tovrelo\\tovrelo.exe") \
    >"$out/tovrelo.log" 2>&1 &
tovrelo_pid=$!
trap 'kill "$tovrelo_pid" 2>/dev/null || true' EXIT
main="$(wait_for_window '^Tovrelo$' "$tovrelo_pid")"
sleep 1
shoot 01-first-start "$main"

step "Registering the stand-in through the settings window and the native file dialog"
keys_to "$main" alt+e c
settings="$(wait_for_window '^Settings$' "$tovrelo_pid")"
# The list has the focus; the next control is Add...
keys_to "$settings" Tab space
chooser="$(wait_for_window '^Add MAME program file path:$' "$tovrelo_pid")"
sleep 1
shoot 02-add-dialog "$chooser"
xdotool windowfocus "$chooser" 2>/dev/null || true
sleep 0.3
xdotool type --delay 100 '..\mame.exe'
sleep 0.5
xdotool key Return
wait_for_no_window '^Add MAME program file path:$'
wait_until "the stand-in to be asked for its clones" eval 'logged command-lines.log | grep -q -- " -listclones	"'
sleep 2
shoot 03-settings "$settings"
keys_to "$settings" alt+F4
wait_for_no_window '^Settings$'
data="$(unix_path "$(win cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")/Tovrelo"
check "Drivers.lst is written on closing the settings window" test -f "$data/Drivers.lst"

step "The list shows the games; type-ahead and Enter start one"
sleep 2
shoot 04-main-window "$main"
# Tab from the filter box to the list; "pong" jumps to Pong (Rev E), the
# first of the two Pongs.
keys_to "$main" Tab
xdotool type --delay 150 pong
keys_to "$main" Return
wait_until "a game to start" eval 'logged play.log | grep -q .'
check "the stand-in plays pong in its own folder (logged: $(logged play.log))" \
    test "$(logged play.log)" = "pong	$mame_windows"
check "the command line is the quoted path, a blank and the game" \
    test "$(logged command-lines.log | tail -n 1)" = "\"$mame_windows\\mame.exe\" pong	$mame_windows"
sleep 1
shoot 05-main-window-pong "$main"

step "The information window"
keys_to "$main" ctrl+i
info="$(wait_for_window '^Pong' "$tovrelo_pid")"
sleep 2
shoot 06-information "$info"
keys_to "$info" Escape
wait_for_no_window '^Pong'

step "Insert flags Pong as a system driver"
keys_to "$main" Insert
sleep 1

step "Ctrl+W closes Tovrelo"
keys_to "$main" ctrl+w
wait_for_exit "$tovrelo_pid"
trap - EXIT

step "Checking the files in %LOCALAPPDATA%\\Tovrelo"
apps_format='<?xml version="1.0" encoding="UTF-8"?>\r\n<apps>\r\n<head>\r\n<title>Applications</title>\r\n</head>\r\n<body>\r\n<app FullPath="%s"/>\r\n</body>\r\n</apps>\r\n'
expect_bytes "$data/Apps.xml" "$apps_format" "$mame_windows\\mame.exe"
expect_bytes "$data/System.lst" '%s\r\n' "$mame_windows\\roms\\pong.zip"
check "Drivers.lst holds MAME's list" grep -q $'^pong=Pong (Rev E) \\[TTL\\]\r$' "$data/Drivers.lst"
number='-?[0-9]+'
# The settings window wrote its column widths first; system drivers are
# shown, as on any first start.
expect_lines "$data/Tovrelo.ini" '\[CoulmnWidths\]' "Version=$number" "FullPath=$number" \
    "Title=$number" '\[Windows\]' "InfoLeft=$number" "InfoTop=$number" "MainLeft=$number" \
    "MainWidth=$number" "MainTop=$number" "MainHight=$number" 'MainState=0' \
    '\[Sorting\]' 'Order=0' 'Key=0' '\[Show\]' 'SystemDrivers=1' 'IncompleteSets=1'
for file in Apps.xml System.lst Drivers.lst Clones.lst Tovrelo.ini; do
    check "$file ends every line in CR LF" test "$(grep -c $'[^\r]$' "$data/$file" || true)" = 0
done
check "Output.tmp is gone" test ! -e "$data/Output.tmp"
check "nothing was written beside the installed program" \
    test "$(cd "$program_folder" && find . -type f | sort)" = "$installed_files"
user_files="$(cd "$data" && sha256sum ./*)"

step "The portable zip keeps its files beside the program"
portable="$prefix/drive_c/Tragbar Ωμέγα"
mkdir -p "$portable"
(cd "$portable" && cmake -E tar xf "$zip")
portable_program="$(find "$portable" -name tovrelo.exe | head -n 1)"
check "the zip holds tovrelo.exe" test -n "$portable_program"
(cd "$out" && exec "$wine_program" "$(win winepath -w "$portable_program" 2>/dev/null | tr -d '\r')") \
    >"$out/portable.log" 2>&1 &
portable_pid=$!
main="$(wait_for_window '^Tovrelo$' "$portable_pid")"
sleep 1
keys_to "$main" ctrl+w
wait_for_exit "$portable_pid"
portable_folder="$(dirname "$portable_program")"
for file in Tovrelo.ini Apps.xml System.lst; do
    check "the portable copy wrote $file beside itself" test -f "$portable_folder/$file"
done
check "and left the installed copy's files alone" test "$(cd "$data" && sha256sum ./*)" = "$user_files"

step "Uninstalling silently"
win "C:\\Program Files\\Tovrelo\\Uninstall.exe" /S
# The uninstaller runs from a copy of itself and returns at once.
wait_until "the program's folder to go" test ! -e "$program_folder"
check "the installed programs list no Tovrelo" test -z "$(registry_value DisplayName)"
check "the Start menu has no Tovrelo" test ! -e "$start_menu"
check "the user's files are kept as they were" test "$(cd "$data" && sha256sum ./*)" = "$user_files"
echo "Windows end-to-end test passed; window shots in $out/screenshots"
