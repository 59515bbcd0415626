#!/usr/bin/env bash
# The Windows tovrelo.exe under Wine with command lines as a user types them:
# --help and --version answer on stdout, every mistake on stderr with exit
# code 2, the program named as it was started. --data-dir with a name that
# no ANSI code page holds (Greek, Japanese) keeps the files there, and
# nowhere else: the name reaches the program whole through the wide command
# line. Windows writes the answers with CR LF line ends.
#
# Usage: command_line_win_test.sh RUN_UNDER_WINE TOVRELO_EXE VERSION
set -uo pipefail

wine="$1" tovrelo="$2" version="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# The program goes into a folder of its own, which is then its usual data
# folder; nothing may land there when another one is named.
mkdir "$work/program"
cp "$tovrelo" "$work/program/tovrelo.exe"

# The Windows form of a path of this system (Wine's drive Z: is its root).
windows_path() {
    printf 'Z:%s' "$1" | tr / '\\'
}

# run EXPECTED_CODE ARGUMENTS...: sets $out and $err, without the CRs.
run() {
    local expected="$1" code
    shift
    "$wine" "$work/program/tovrelo.exe" "$@" >"$work/out" 2>"$work/err" </dev/null
    code=$?
    out="$(tr -d '\r' <"$work/out")" err="$(tr -d '\r' <"$work/err")"
    if [ "$code" -ne "$expected" ]; then
        fail "tovrelo.exe $* exited $code, not $expected (stderr: $err)"
    fi
}

run 0 --version
[ "$out" = "Tovrelo $version" ] || fail "--version printed '$out'"
[ -z "$err" ] || fail "--version wrote on stderr: $err"
grep -q $'\r$' "$work/out" || fail "--version's line does not end in CR LF"

run 0 --help
case "$out" in
    "Usage: tovrelo.exe [options]"*--data-dir*) ;;
    *) fail "--help printed: $out" ;;
esac

refused() {
    local reason="$1"
    shift
    run 2 "$@"
    [ -z "$out" ] || fail "tovrelo.exe $* wrote on stdout: $out"
    [ "$err" = "tovrelo.exe: $reason
Try 'tovrelo.exe --help' for more information." ] || fail "tovrelo.exe $* said: $err"
}
refused "Unknown option 'frobnicate'." --frobnicate
refused "Missing value after '--data-dir'." --data-dir
touch "$work/Αρχείο 日本"
file="$(windows_path "$work/Αρχείο 日本")"
refused "Cannot keep the files in '$file': Not a directory." --data-dir "$file"
missing="$(windows_path "$work/missing/tovrelo")"
refused "Cannot keep the files in '$missing': No such file or directory." --data-dir "$missing"
[ ! -e "$work/missing" ] || fail "a refused data folder's parent was created"

# The window opens and closes by itself after its first paint.
data="$work/USB Ωμέγα 日本/tovrelo"
mkdir "$(dirname "$data")"
WINEQT_QPA_PLATFORM=offscreen TOVRELO_REPORT_FIRST_PAINT=1 \
    "$wine" "$work/program/tovrelo.exe" --data-dir "$(windows_path "$data")" \
    >"$work/out" 2>"$work/err" </dev/null
code=$?
[ "$code" -eq 0 ] || fail "tovrelo.exe --data-dir exited $code: $(cat "$work/err")"
grep -q "^first painted list at " "$work/out" || fail "the window was not painted"
for file in Apps.xml System.lst Tovrelo.ini; do
    [ -f "$data/$file" ] || fail "$file is not in the named data folder"
done
leftovers="$(ls -A "$work/program" | grep -vx tovrelo.exe)"
[ -z "$leftovers" ] || fail "files landed beside the program: $leftovers"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "command line on Windows: all cases passed"
